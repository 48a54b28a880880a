/*
 * Checks which event and statement PanelContext reports as current: none without a selection, then
 * those of the selected object, following the current position inside the event.
 */
#include "panels/PanelContext.h"
#include "panels/PanelFixture.h"
#include "statements/ExpressionStatements.h"
#include "statements/events/EventObj.h"

namespace zanvo {
namespace {

using PanelContextTest = PanelFixture;

TEST_F(PanelContextTest, TheCurrentStatementIsTheEndOfTheCurrentBranchOfTheFirstEvent)
{
    CGraphicObj* box = AddRectangle(u"box"_qs);
    // The handler starts empty, so the two statements appended below sit at positions 0 and 1.
    ASSERT_TRUE(box->SetScriptText(u"on (release) {\n}"_qs));
    CEventObj* event = box->GetEventAt(0);
    ASSERT_TRUE(event);
    for (int i = 0; i < 2; ++i)
        event->AppendChild(std::make_unique<CActionStatement>(event));

    EXPECT_EQ(PanelContext::GetFirstEvent(), nullptr);
    Select({box});
    EXPECT_EQ(PanelContext::GetFirstEvent(), event);
    EXPECT_EQ(PanelContext::GetEditedFirstEffect(), nullptr);

    event->MakeCurrentPosition(1);
    EXPECT_EQ(PanelContext::GetCurrentAction(), dynamic_cast<CActionObj*>(event->GetChildAt(1)));
    // With no statement selected in the event, there is no current action.
    event->DeselectAll();
    EXPECT_EQ(PanelContext::GetCurrentAction(), nullptr);
}

} // namespace
} // namespace zanvo
