/*
 * Builds the shared parts of the statement and event dialogs: script fields, the marked field for
 * text or expression, picker buttons and the box of target paths. In a marked field every change
 * of kind ends in one method that redraws the marks, font and picker from the stored state. A
 * target list is made in two steps: a script's object and event give a start object, then a climb
 * from there collects paths level by level outwards. The order in which paths are added is the
 * order that the user sees.
 */
#include "panels/script/dialogs/DialogKit.h"

#include "framework/controls/FlatControls.h"
#include "framework/look/Icons.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"
#include "script/tree/Script.h"
#include "statements/events/EventObj.h"

#include <QAbstractItemView>
#include <QBoxLayout>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_EVALUATE_AS_EXPRESSION, 1015, "Evaluate as expression");

constexpr int kMarkerWidth = 8;

// The test for a level of the path climb: each object that passes it costs one "_parent" in
// CollectTargetPaths.
bool IsTimelineOrScope(const CZanvoObj& object)
{
    return object.HasOwnTimeline() || object.HasScriptScope();
}

// The nearest placed object at or above `object`, climbing through placed parents, that passes the test.
template <class Test>
const CZanvoObj* FindPlacedAncestor(const CZanvoObj* object, Test test)
{
    // A null `object` gives null at once, and `object` itself need not be placed, as the search
    // begins at its nearest placed ancestor.
    for (const CZanvoObj* placed = object ? object->FindSymbolAncestor() : nullptr; placed;
         placed = placed->GetParentSymbol()) {
        if (test(*placed))
            return placed;
    }
    return nullptr;
}

// Gathers paths in the order of the calls. Unless m_listsAll is set, AddChildren lists movie clips
// only.
class TargetPaths {
public:
    TargetPaths(bool listsAll) : m_listsAll(listsAll) {}

    void Add(const QString& path) { m_paths.push_back(path.trimmed()); }

    // The named children that a script can address, then, level by level, those inside their movie clips.
    void AddChildren(const CZanvoObj& object, const QString& prefix, const CZanvoObj* leftOut = nullptr)
    {
        // Clips are set aside so that all names of a level precede what is inside them. With clips
        // a and b, where a holds clip x with clip y inside, and b holds clip z, the order is a, b,
        // a.x, a.x.y, b.z.
        std::vector<const CZanvoObj*> clips;
        for (const auto& child : object.GetChildren()) {
            // A child without a name is skipped with all that it contains, since no path can lead
            // through it. `leftOut` counts for this level only and is not handed down.
            if (child.get() == leftOut || !child->HasName() || !child->HasScriptScope())
                continue;
            if (!m_listsAll && !child->IsSpriteObj())
                continue;
            Add(prefix + child->GetQuotedName());
            if (child->IsSpriteObj())
                clips.push_back(child.get());
        }
        for (const CZanvoObj* clip : clips)
            AddChildren(*clip, prefix + clip->GetQuotedName() + u'.');
    }

    // Moves the list out, so it must be the last call on the collector.
    QStringList Take() { return std::move(m_paths); }

private:
    bool m_listsAll;
    QStringList m_paths;
};

} // namespace

CXNoColourEditForScript* NewScriptEdit(int lines, const QString& tip)
{
    auto* edit = new CXEditForScript(lines);
    edit->SetScriptFont(true);
    edit->setToolTip(tip);
    return edit;
}

MarkedEdit::MarkedEdit(Options options, QWidget* parent)
    : QWidget(parent),
      m_left(new QLabel),
      m_edit(options.coloursExpressions ? new CXEditForScript(options.lines)
                                        : new CXNoColourEditForScript(options.lines)),
      m_right(new QLabel)
{
    // Only a field of several lines grows in height; a single line keeps its own.
    setSizePolicy(QSizePolicy::Expanding, options.lines > 1 ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(1);
    for (QLabel* marker : {m_left, m_right}) {
        marker->setFixedWidth(kMarkerWidth);
        marker->setAlignment(Qt::AlignCenter);
    }
    // Around several lines the opening mark stands at the top and the closing one at the bottom,
    // as they would around the text itself.
    row->addWidget(m_left, 0, options.lines > 1 ? Qt::AlignTop : Qt::Alignment());
    row->addWidget(m_edit, 1);
    row->addWidget(m_right, 0, options.lines > 1 ? Qt::AlignBottom : Qt::Alignment());
    setFocusProxy(m_edit);
    connect(m_edit, &CXNoColourEditForScript::Committed, this, &MarkedEdit::Committed);
    if (options.expressionToggle) {
        auto* toggle = new CFlatButton("script-expression", IDS_TIP_EVALUATE_AS_EXPRESSION);
        toggle->setCheckable(true);
        m_toggle = toggle;
        row->addWidget(toggle, 0, Qt::AlignTop);
        // `clicked` comes only from the user. SetExpression calls setChecked, which would raise
        // `toggled`, so listening to that would report a commit whenever a value is loaded.
        connect(toggle, &QAbstractButton::clicked, this, [this](bool on) {
            SetExpression(on);
            emit Committed();
        });
    }
    // Needs the marks and the field in place; it brings them into line with the initial state,
    // plain text.
    ShowKind();
}

StatementValue MarkedEdit::Value() const
{
    return {m_edit->Value(), m_isExpression};
}

void MarkedEdit::SetValue(const StatementValue& value)
{
    m_edit->SetValue(value.text);
    SetExpression(value.isExpression);
}

void MarkedEdit::SetExpression(bool isExpression)
{
    // Stored before ShowKind, which reads it. The check box is optional, hence the test.
    m_isExpression = isExpression;
    if (m_toggle)
        m_toggle->setChecked(isExpression);
    ShowKind();
}

void MarkedEdit::SetMarkersShown(bool shown)
{
    m_markersShown = shown;
    ShowKind();
}

CMenuButton& MarkedEdit::AddPicker(const QString& tip)
{
    m_picker = NewPickerButton(tip);
    // Index 2 is the place after the left mark (0) and the field (1), so the button stands before
    // the right mark. The cast relies on the row made in the constructor.
    static_cast<QHBoxLayout*>(layout())->insertWidget(2, m_picker);
    // The text goes into the field before the signal, so a listener that calls Value() gets the
    // picked text.
    connect(m_picker, &CMenuButton::Committed, this, [this] {
        m_edit->SetValue(m_picker->GetText());
        emit Committed();
    });
    ShowKind();
    return *m_picker;
}

// The one place that derives the look from m_isExpression and m_markersShown. Whatever changes
// either of them, or adds the picker, must call it afterwards.
void MarkedEdit::ShowKind()
{
    SetMarkerIcons(*m_left, *m_right, m_isExpression);
    m_left->setVisible(m_markersShown);
    m_right->setVisible(m_markersShown);
    m_edit->SetScriptFont(m_isExpression);
    m_edit->EnableChecking(m_isExpression);
    if (m_picker)
        m_picker->setVisible(!m_isExpression);
}

void SetMarkerIcons(QLabel& left, QLabel& right, bool isExpression)
{
    const QSize size(kMarkerWidth, 2 * kMarkerWidth);
    left.setPixmap(Icon(isExpression ? "marker-expression-open" : "marker-quote-open").pixmap(size));
    right.setPixmap(Icon(isExpression ? "marker-expression-close" : "marker-quote-close").pixmap(size));
}

TargetChooser::TargetChooser(QWidget* parent) : CXComboBoxForScript(parent)
{
    SetScriptMode(true);
    EnableChecking(true);
}

void TargetChooser::FillTargetList(const CZanvoObj* start, bool listsAll, const QStringList& leading)
{
    QStringList items = leading;
    if (start)
        items += CollectTargetPaths(*start, listsAll);
    // The items go in before the width is fitted, because FitDropDownWidth measures what the box
    // holds.
    SetItems(items);
    FitDropDownWidth(*this);
}

void FitDropDownWidth(QComboBox& box)
{
    int widest = 0;
    for (int i = 0; i < box.count(); ++i)
        widest = std::max(widest, box.fontMetrics().horizontalAdvance(box.itemText(i)));
    // With a widest text of 200 pixels the minimum becomes 208, but a list that already asks for
    // 250 keeps 250.
    box.view()->setMinimumWidth(std::max(box.view()->minimumWidth(), widest + 8));
}

const CZanvoObj* FindTargetListStart(const CZanvoObj* object, const CEventObj* event)
{
    // Done before the cases below, so that each of them searches from the parent when the event
    // runs in the parent's scope.
    if (object && event && event->RunsInParentScope() && object->GetParent())
        object = object->GetParent();
    // A frame script belongs to a timeline, so the search passes over placed objects that are
    // neither sprite nor scene.
    if (event && event->IsAtFrameEvent())
        return FindPlacedAncestor(object, [](const CZanvoObj& o) { return o.IsSpriteObj() || o.IsSceneObj(); });
    if (event && event->IsButtonEvent())
        return FindPlacedAncestor(object, IsTimelineOrScope);
    return object ? object->FindSymbolAncestor() : nullptr;
}

// Lists "this" where it applies, a blank entry, the children of the start's own level, then each
// outer level under a longer "_parent" prefix, and last "_root".
QStringList CollectTargetPaths(const CZanvoObj& start, bool listsAll)
{
    TargetPaths paths(listsAll);
    if (start.IsTargetable() && start.HasName())
        paths.Add(QStringLiteral("this"));
    paths.Add({});
    const CZanvoObj* level = FindPlacedAncestor(&start, IsTimelineOrScope);
    if (level)
        paths.AddChildren(*level, {});
    QString path;
    while (level && level->GetParentSymbol()) {
        const CZanvoObj* outer = FindPlacedAncestor(level->GetParentSymbol(), IsTimelineOrScope);
        if (!outer)
            break;
        // The child of the outer level through which the climb came.
        const CZanvoObj* cameFrom = level;
        // Climbs through all parents, placed or not, to the direct child of `outer`, since
        // AddChildren compares direct children. That branch is left out because its contents were
        // already listed by shorter paths.
        while (cameFrom->GetParent() && cameFrom->GetParent() != outer)
            cameFrom = cameFrom->GetParent();
        level = outer;
        // The first outer level is "_parent", the second "_parent._parent". The path grows even
        // when the level itself is not listed, so deeper prefixes stay right.
        path = path.isEmpty() ? QStringLiteral("_parent") : path + QStringLiteral("._parent");
        if (level->HasScriptScope() && (level->HasOwnTimeline() || listsAll))
            paths.Add(path);
        paths.AddChildren(*level, path + u'.', cameFrom);
    }
    if (const CSceneObj* scene = start.FindSceneAncestor()) {
        paths.Add(QStringLiteral("_root"));
        const CZanvoObj* movie = scene->GetParent();
        if (movie && scene->GetOptions().overlap == 0) {
            // Ends as the nearest earlier scene whose overlap is not 0. With overlaps 1, 0, 0, 2
            // and the start in the third scene, it is the first; the fourth is never reached.
            const CSceneObj* overlapping = nullptr;
            for (const auto& other : movie->GetChildren()) {
                if (other.get() == scene)
                    break;
                if (const auto* earlier = dynamic_cast<const CSceneObj*>(other.get());
                    earlier && earlier->GetOptions().overlap != 0)
                    overlapping = earlier;
            }
            if (overlapping)
                paths.AddChildren(*overlapping, QStringLiteral("_root."));
        }
    }
    return paths.Take();
}

QStringList ScriptTypeNames()
{
    return {QStringLiteral("*"),     ScriptType::Number,           ScriptType::Boolean,
            ScriptType::String,      ScriptType::Object,           ScriptType::Array,
            ScriptType::Function,    QStringLiteral("Date"),       QStringLiteral("Error"),
            ScriptType::MovieClip,   QStringLiteral("Button"),     QStringLiteral("TextField"),
            QStringLiteral("Video"), QStringLiteral("ExternalFLV")};
}

CMenuButton* NewPickerButton(const QString& tip)
{
    auto* button = new CMenuButton;
    button->SetIcon("arrow-down");
    button->setToolTip(tip);
    return button;
}

void AddPickerItems(CMenuButton& button, const QStringList& items)
{
    for (const QString& item : items)
        button.AddItem(item);
}

} // namespace zanvo
