/*
 * Inserts every command of the events menu into the scene's script and then into a clip's, and
 * checks that the result compiles. The menu tree is flattened into a list; for each command the
 * fixture prepares a script, runs the command, fills in the placeholders and compiles. A second
 * test pins the groups, texts and ids of the event entries.
 */
#include "model/editing/InsertCommands.h"
#include "model/symbol/SpriteObj.h"
#include "panels/PanelFixture.h"
#include "stage/events/EventMenus.h"
#include "statements/StatementCommands.h"
#include "statements/events/EventCommands.h"

#include <QRegularExpression>

namespace zanvo {
namespace {

// Walks the tree depth first, so the commands keep the menu's order. An item with children is only
// descended into and is not collected itself.
void CollectCommands(const MenuItems& items, std::vector<MenuItem>& commands)
{
    for (const MenuItem& item : items) {
        if (!item.children.empty())
            CollectCommands(item.children, commands);
        else if (item.id != kSeparator)
            commands.push_back(item);
    }
}

// The statements placeholder becomes a statement, every other one a name, which stands for any value, target or
// frame.
QString FillPlaceholders(QString script)
{
    // The statements placeholder has to be replaced first, since this pattern matches it too and
    // would leave a bare name where a statement belongs.
    static const QRegularExpression placeholder(u"`[^`]*`"_qs);
    return script.replace(u"`statements`"_qs, u"stop();"_qs).replace(placeholder, u"a"_qs);
}

// A statement that belongs inside another construct goes where it belongs: the caret is put behind the text.
QString EnclosingScript(int command)
{
    // The text for else ends in a closed block, because else follows it. The others end in an open
    // brace, which Insert closes behind the caret.
    switch (command) {
    case kInsertElse:
    case kInsertElseIf: return u"if (a) {\n    }"_qs;
    case kInsertCase:
    case kInsertDefault: return u"switch (a) {"_qs;
    case kInsertBreak:
    case kInsertContinue: return u"while (a) {"_qs;
    default: return {};
    }
}

class InsertMenu : public PanelFixture {
protected:
    // What the command writes into the object's script, filled in, and whether that compiles; empty when the menu
    // does not offer it there.
    std::optional<std::pair<QString, bool>> Insert(CSymbolObj& object, const MenuItem& item)
    {
        const QString enclosing = EnclosingScript(item.id);
        {
            // The inner block ends the batch before the object is selected and the command runs.
            const CDocUpdateBatch batch(&object);
            object.SetScriptText({});
        }
        // The scene is not selected as an object is; it has to be the current symbol already,
        // which is checked below.
        if (!object.IsSceneObj())
            Select({&object});
        CDocObj& movie = *document.GetDocObj();
        EXPECT_EQ(movie.GetCurrentSymbol(), &object);
        const bool offered = CanAddEventById(movie, item.id) || CanAddStatementById(movie, item.id);
        if (!offered)
            return std::nullopt;
        // The statement stop gives the script a handler and marks the place, and is then exchanged
        // for the construct that the command needs around it.
        if (!enclosing.isEmpty()) {
            // An empty script gets its handler from the first statement.
            if (!AddStatementById(movie, kInsertStop)) {
                ADD_FAILURE() << "no handler for " << item.id;
                return std::nullopt;
            }
            const CDocUpdateBatch batch(&object);
            QString script = object.GetScriptText();
            const qsizetype at = script.indexOf(u"stop();"_qs);
            // 7 is the length of "stop();". For break this leaves "while (a) {", a line break and
            // "}"; for else nothing is added behind the closed if block.
            script.replace(at, 7, enclosing + (enclosing.endsWith(u'{') ? u"\n    }"_qs : QString()));
            object.SetScriptText(script);
            // The caret lands right behind the enclosing text and before the added closing brace,
            // so the command writes inside the block.
            const int caret = static_cast<int>(at + enclosing.size());
            object.SetScriptSelection({caret, caret});
        }
        // The statement is tried only when the id was not added as an event.
        EXPECT_TRUE(AddEventById(movie, item.id) || AddStatementById(movie, item.id)) << item.id;
        const QString filled = FillPlaceholders(object.GetScriptText());
        {
            const CDocUpdateBatch batch(&object);
            // The filled text is stored back, so that CheckScript compiles it instead of the text
            // with placeholders.
            object.SetScriptText(filled);
        }
        return std::pair{filled, object.CheckScript()};
    }
};

TEST_F(InsertMenu, EverythingOfferedCompilesOnceItsPlaceholdersAreFilled)
{
    std::vector<MenuItem> commands;
    CollectCommands(GetEventsMenu(), commands);
    // Guards against a menu that comes back nearly empty, with which the loop would pass without
    // testing much. The count of offered commands does the same for each object.
    ASSERT_GT(commands.size(), 80u);
    // The scene first, while it holds nothing that could become the current object.
    for (const bool inClip : {false, true}) {
        CSymbolObj* object = inClip ? AddNamed<CSpriteObj>(Scene(), u"clip"_qs) : &Scene();
        int offered = 0;
        for (const MenuItem& item : commands) {
            const auto inserted = Insert(*object, item);
            if (!inserted)
                continue;
            ++offered;
            EXPECT_TRUE(inserted->second) << object->GetName().toStdString() << ", command " << item.id << ":\n"
                                          << inserted->first.toStdString() << "\n"
                                          << object->GetScriptState().errorText.toStdString();
        }
        EXPECT_GT(offered, 60) << object->GetName().toStdString();
    }
}

TEST_F(InsertMenu, EventsComeInFrameButtonSelfAndTextGroups)
{
    const MenuItems menu = GetEventsMenu();
    const MenuItems& events = menu.front().children;
    QStringList groups;
    for (const MenuItem& group : events)
        groups << group.text + u':' + QString::number(group.children.size());
    // Each group is written as its text, a colon and its number of entries. The ampersand marks
    // the access key.
    EXPECT_EQ(groups.join(u' '), u"&Frame:3 &Button:8 &Self:8 &Text:2");
    EXPECT_EQ(events[0].children[1].text, u"onSelfEvent (load)");
    QStringList selfEvents;
    for (const MenuItem& item : events[2].children)
        selfEvents << QString::number(item.id) + u' ' + item.text;
    // The ids do not follow the order of the entries, so each is pinned together with its text.
    EXPECT_EQ(selfEvents.join(u'|'), u"35604 onSelfEvent (press)|35605 onSelfEvent (release)|"
                                     u"35608 onSelfEvent (rollOver)|35607 onSelfEvent (rollOut)|"
                                     u"35602 onSelfEvent (dragOver)|35601 onSelfEvent (dragOut)|"
                                     u"35606 onSelfEvent (releaseOutside)|35603 onSelfEvent (keyPress)");
    EXPECT_EQ(events[3].children[0].id, kAddOnSelfChanged);
    EXPECT_EQ(events[3].children[1].id, kAddOnChanged);
}

} // namespace
} // namespace zanvo
