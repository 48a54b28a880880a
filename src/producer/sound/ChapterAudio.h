#pragma once

#include <QString>

namespace zanvo {

class CChapter;
class CSoundMixer;
class OutputHost;

// Fills the mixer with a chapter's sound: its soundtrack, each item's soundtrack and the sound recorded while each
// movie item played, moved earlier by the item's audio lag. With writeFile the mix goes to outputPath. False, after
// the host showed the error, when a source cannot be read or the mix not written.
bool BuildChapterAudio(OutputHost& host, CSoundMixer& mixer, CChapter* chapter, const QString& outputPath,
                       bool writeFile, bool headerWanted);

// The sound recorded while an item played, by the item's place in its chapter, for the capture that writes it and the
// mixer that reads it alike.
QString RecordedAudioPath(const QString& temporaryFolder, int itemIndex);

} // namespace zanvo
