/*
 * Checks the dialogs for events, which edit the event object in place instead of going through the
 * text of a statement. A test hands the owner an event, either one the owner keeps or one from a
 * clip's own list, opens its dialog, works the controls and reads the event again. Because the
 * object stays the same, references taken before the dialog opens remain usable afterwards.
 */
#include "framework/controls/NumberEdit.h"
#include "model/MovieBuilding.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/SpriteObj.h"
#include "panels/script/dialogs/ArgumentList.h"
#include "panels/script/dialogs/DialogFixture.h"

namespace zanvo {
namespace {

using EventDialogs = DialogFixture;

TEST_F(EventDialogs, TheShownFrameCountsFromOne)
{
    auto& event = owner.SetEvent(std::make_unique<CEventAtFrame>(&Scene(), 4));
    OpenEvent(event);
    EXPECT_EQ(Find<NumberEdit>("At frame:")->text(), "5");
    // Positive input is stored one lower, as frames count from 0 inside: 3 becomes 2. Zero and the
    // negative value are stored as typed, so "1" and "0" both end at 0.
    const std::pair<const char*, int> cases[] = {{"1", 0}, {"0", 0}, {"-2", -2}, {"3", 2}};
    for (const auto& [typed, stored] : cases) {
        EnterInto(Find("At frame:"), typed);
        Settle();
        EXPECT_EQ(event.GetFrame(), stored) << typed;
    }
}

TEST_F(EventDialogs, AFrameEventMovesToItsPlaceInTheClipsScript)
{
    auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    std::vector<std::unique_ptr<CEventObj>> events;
    for (const int frame : {2, 5})
        events.push_back(std::make_unique<CEventAtFrame>(clip, frame));
    clip->AddEvents(std::move(events));
    CEventObj& early = *clip->GetEventAt(0);
    // The event belongs to the clip's list, so the owner only points to it and the dialog can move
    // it among its neighbours.
    owner.SetListedEvent(early);
    OpenEvent(early);
    // The typed 9 is stored as 8, which is past the other event's 5, so the order turns round. The
    // pointer checks show that the same object moved and became the current one.
    EnterInto(Find("At frame:"), "9");
    Settle();
    EXPECT_EQ(clip->GetEventAt(0)->GetFrame(), 5);
    EXPECT_EQ(clip->GetEventAt(1), &early);
    EXPECT_EQ(clip->GetEventList().GetCurrentChild(), &early);
}

TEST_F(EventDialogs, ADragConditionIsWrittenWhole)
{
    auto& event = owner.SetEvent(std::make_unique<CEventObj>(&Scene()));
    // Loading shows this flag as "Drag over". Storing adds 0x080 to it, giving 0x0A0, and a second
    // store finds nothing left to change.
    event.SetFlags(0x020);
    OpenEvent(event);
    EXPECT_TRUE(Find<QAbstractButton>("Drag over")->isChecked());
    EXPECT_TRUE(dialog->StoreToStatement(true));
    EXPECT_EQ(event.GetFlags(), 0x0A0u);
    EXPECT_FALSE(dialog->StoreToStatement(true));

    Find<QAbstractButton>("Press")->click();
    Settle();
    // Press adds 0x004 to the drag condition: 0x0A0 becomes 0x0A4.
    EXPECT_EQ(event.GetFlags(), 0x0A4u);
    EnterInto(Find("Key press:"), "<Left>");
    Settle();
    // The shift binds tighter than the "or", so the key's code 1 sits above the mouse flags, which
    // stay as they were.
    EXPECT_EQ(event.GetFlags(), 0x0A4u | 1u << kEventKeyShift);
}

TEST_F(EventDialogs, AButtonHasNoReleaseOutside)
{
    auto* button = AddNamed<CButtonObj>(Scene(), "button");
    auto& event = owner.SetEvent(std::make_unique<CEventObj>(button));
    OpenEvent(event);
    EXPECT_TRUE(Find("Press")->isEnabled());
    EXPECT_FALSE(Find("Release outside")->isEnabled());
}

TEST_F(EventDialogs, AnEmptyParameterIsUnnamed)
{
    auto& event = owner.SetEvent(std::make_unique<CEventFunction>(&Scene()));
    event.SetFunctionName("f");
    event.AddArgument("a");
    OpenEvent(event);
    auto* parameters = dialog->findChild<ArgumentEditor*>();
    // The new row is still empty and in edit, yet the event already receives "unnamed" for it. The
    // editor is closed before the reload, which then has to show that name.
    parameters->Add();
    Settle();
    EXPECT_EQ(event.GetArguments(), (QStringList{"a", "unnamed"}));
    parameters->List().EndEdit();
    dialog->Load();
    EXPECT_EQ(parameters->Value(), (QStringList{"a", "unnamed"}));
    EnterInto(Find("Function:"), "g");
    Settle();
    EXPECT_EQ(event.GetFunctionName(), "g");
}

TEST_F(EventDialogs, TheFirstFrameIsAnOptionOfEnterFrame)
{
    auto& event = owner.SetEvent(std::make_unique<CEventEnterFrame>(&Scene()));
    OpenEvent(event);
    Find<QAbstractButton>("Every frame, including the first")->click();
    Settle();
    EXPECT_TRUE(event.GetIncludingFirstFrame());
}

} // namespace
} // namespace zanvo
