/*
 * Reads the input as a movie and then puts its characters and placements through cloning, storing,
 * loading and writing. The prompts are silenced first, the tags are read next, and UseCharacters
 * then works on what the report gathered. A record that differs after being stored and loaded
 * traps.
 */
#include "platform/Archive.h"
#include "platform/Prompts.h"
#include "swf/Swf.h"
#include "swf/reader/ImportReport.h"
#include "swf/reader/SwfArchive.h"
#include "swf/records/DefineText.h"

#include <cstdint>

namespace zanvo {
namespace {

class SilentPrompts : public UnattendedPrompts {
public:
    // Answers at once with an empty reply, so that a run does not wait for anyone.
    Reply Show(const Message&) override { return {}; }
    void AddWarningLine(const QString&) override {}
};

// A record that was read can be stored in a project and loaded again.
void StoreAndLoad(const CTag& tag)
{
    // A tag without a runtime class is left out of the round trip.
    if (!tag.GetRuntimeClass())
        return;
    CArchive out;
    out.WriteObject(&tag);
    CArchive in(out.Data());
    if (!in.ReadObject<CTag>()->IsEqual(tag))
        __builtin_trap();
}

// Whatever was read must bear everything that the import does with it.
void UseCharacters(CCharacterMap& characters, const CDefineSprite& timeline)
{
    for (const auto& [id, character] : characters.GetCharacters()) {
        // The result is dropped: here the calls only have to survive, while StoreAndLoad insists
        // on equality.
        character->Clone(&characters)->IsEqual(*character);
        StoreAndLoad(*character);
        if (const auto* text = dynamic_cast<const CTextCore*>(character.get())) {
            text->GetText();
            text->GetAlignment();
        }
    }
    for (const auto& frame : timeline.GetFrames()) {
        for (const auto& placement : frame->GetPlacements())
            StoreAndLoad(*placement);
    }
    CSwf swf;
    characters.WriteSwf(swf);
}

} // namespace
} // namespace zanvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zanvo;
    SilentPrompts prompts;
    const PromptsScope scope(prompts);

    CSwfArchive archive(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // Inputs in which no signature is found, or where the step back fails, end here without a
    // finding.
    if (archive.FindSignature() == 0 || !archive.Seek(-4, true))
        return 0;
    CImportReport movie;
    movie.ReadSwfTags(archive);
    UseCharacters(movie.GetCharacterMap(), movie.GetTimeline());
    return 0;
}
