/*
 * Writes the XML description from which the VCD imager builds the disc. One pass over the chapters
 * lists their MPEG files as tracks, and a second writes a selection for each that ties the track
 * to its keys, timeout and numbered choices. Both passes skip chapters without items and number
 * the others by their place in the project, so tracks, selections and the references between them
 * agree. The text is built in memory and saved in one go at the end.
 */
#include "producer/disc/VcdImage.h"

#include "producer/output/MpegOutput.h"
#include "producer/project/Chapter.h"
#include "producer/project/DVDButton.h"
#include "producer/project/ProducerProject.h"
#include "producer/support/FileHelpers.h"

#include <QSaveFile>

namespace zanvo {

namespace {

// The keys of a selection for the chapter's buttons 0 to 3.
constexpr QStringView kKeyLines[] = {u"prev", u"next", u"return", u"default"};
// Bounds the search for numbered buttons, so it ends even if the chapter reports more buttons than
// are found under these keys.
constexpr int kLastNumberedKey = 109;

// The selection that a target leads to; empty when it leads to no chapter that the description holds.
QString TargetSelection(const CProducerProject& project, const CChapter* chapter, int target)
{
    const QString id = project.GetChapterTargetId(chapter, target);
    // "end" can be passed on unchecked, because the description always closes with an end list
    // called "select-end".
    if (id.isEmpty() || id == u"end")
        return id;
    // A chapter without items has no selection of its own, so a reference to it would break the description.
    const CChapter* reached = project.GetChapterAt(id.toInt() - 1);
    // Ids count from 1 and chapters from 0, so "0003" leads to the chapter at index 2.
    return reached && reached->GetItemCount() > 0 ? id : QString();
}

} // namespace

QString GetVcdXmlPath(const CProducerProject& project)
{
    return project.GetVCDLocalOutputPath() + u"/vcd.xml"_qs;
}

bool WriteVcdXml(const CProducerProject& project)
{
    const bool svcd = project.GetMPEGSVCD() != 0;
    // Escaped because characters such as & or < in the title would make the XML malformed.
    const QString album = project.GetVCDAlbumID().toHtmlEscaped();
    QString text;
    const auto line = [&](const QString& content) { text += content + u'\n'; };
    line(u"<?xml version=\"1.0\"?>"_qs);
    line(u"<!DOCTYPE videocd PUBLIC \"-//GNU//DTD VideoCD//EN\" "
         "\"http://www.gnu.org/software/vcdimager/videocd.dtd\">"_qs);
    line(u"<videocd xmlns=\"http://www.gnu.org/software/vcdimager/1.0/\" class=\"%1\" version=\"%2\">"_qs.arg(
        svcd ? u"svcd" : u"vcd", svcd ? u"1.0" : u"2.0"));
    line(u"<info>"_qs);
    line(u"\t<album-id>%1</album-id>"_qs.arg(album));
    line(u"\t<volume-count>1</volume-count>"_qs);
    line(u"\t<volume-number>1</volume-number>"_qs);
    line(u"\t<restriction>0</restriction>"_qs);
    line(u"</info>"_qs);
    line(u"<pvd>"_qs);
    line(u"\t<volume-id>%1</volume-id>"_qs.arg(album));
    line(u"\t<system-id>ZANVO</system-id>"_qs);
    line(u"\t<application-id>CDI/CDI_VCD.APP;1</application-id>"_qs);
    line(u"\t<publisher-id>ZANVO</publisher-id>"_qs);
    line(u"</pvd>"_qs);

    line(u"<sequence-items>"_qs);
    // Skipped chapters leave gaps in the numbers: if the second of three is empty, the tracks are
    // track-0001 and track-0003. The play-back loop below must skip the same chapters, or a
    // play-item would refer to a track that is not listed.
    for (int index = 0; index < project.GetNumChapters(); ++index) {
        if (project.GetChapterAt(index)->GetItemCount() == 0)
            continue;
        line(u"<sequence-item src=\"%1\" id=\"track-%2\"/>"_qs.arg(GetVcdMpegFileName(project, index).toHtmlEscaped(),
                                                                   ZeroPadNumber(index + 1, 4)));
    }
    line(u"</sequence-items>"_qs);

    line(u"<pbc>"_qs);
    for (int index = 0; index < project.GetNumChapters(); ++index) {
        const CChapter* chapter = project.GetChapterAt(index);
        if (chapter->GetItemCount() == 0)
            continue;
        const QString own = ZeroPadNumber(index + 1, 4);
        line(u"<selection id=\"select-%1\">"_qs.arg(own));
        line(u"\t<bsn>1</bsn>"_qs);
        // The key number is also the index into kKeyLines, so key 2 writes a "return" line. Keys
        // without a button, or whose target has no selection, are left out.
        for (int key = 0; key < 4; ++key) {
            const CDVDButton* button = chapter->FindButtonByKeyID(key);
            if (!button)
                continue;
            const QString target = TargetSelection(project, chapter, button->GetChapterTargetIndex());
            if (!target.isEmpty())
                line(u"\t<%1 ref=\"select-%2\"/>"_qs.arg(kKeyLines[key], target));
        }
        if (chapter->GetWaitMode() == 1) {
            const QString next = TargetSelection(project, chapter, chapter->GetNextChapterToPlay());
            if (!next.isEmpty())
                line(u"\t<timeout ref=\"select-%1\"/>"_qs.arg(next));
        }
        line(u"\t<wait>%1</wait>"_qs.arg(chapter->GetWaitText()));
        line(u"\t<loop jump-timing=\"%1\">%2</loop>"_qs.arg(chapter->GetJumpTimingText(), chapter->GetNumLoopText()));
        line(u"\t<play-item ref=\"track-%1\"/>"_qs.arg(own));
        const int numbered = chapter->GetUserButtonCount();
        int found = 0;
        // The position of a select line decides which number on the remote it answers, starting
        // from the bsn of 1. A key without a button or a usable target therefore still gets a
        // line, which leads back to this selection. With buttons on the first and third keys only,
        // three lines are written, the second pointing to the chapter itself, and the loop ends at
        // the second button found.
        for (int key = kFirstUserButtonKey; numbered > 0 && key <= kLastNumberedKey; ++key) {
            const CDVDButton* button = chapter->FindButtonByKeyID(key);
            QString target = button ? TargetSelection(project, chapter, button->GetChapterTargetIndex()) : QString();
            line(u"\t<select ref=\"select-%1\"/>"_qs.arg(target.isEmpty() ? own : target));
            if (button && ++found == numbered)
                break;
        }
        line(u"</selection>"_qs);
    }
    line(u"<endlist id=\"select-end\" rejected=\"true\"/>"_qs);
    line(u"</pbc>"_qs);
    line(u"</videocd>"_qs);

    QSaveFile file(GetVcdXmlPath(project));
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier vcd.xml as
    // it was.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

} // namespace zanvo
