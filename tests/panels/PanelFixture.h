/*
 * Provides the common ground for the panel tests: it opens a panel, adds and selects objects, and
 * works controls by name as a user would. Open comes first, because the lookups behind Click,
 * Enter and Choose start from the panel it stores. Helpers beginning with "Will" prepare an answer
 * and must be called before the action that opens the popup.
 */
#pragma once

#include "framework/controls/NumberEdit.h"
#include "model/editing/ShapeStyleEdit.h"
#include "model/symbol/SceneObj.h"
#include "panels/color/ColorButton.h"
#include "panels/color/PickerControls.h"
#include "stage/WorkspaceFixture.h"

#include <QComboBox>
#include <QMenu>

namespace zanvo {

// A movie with one panel open on it.
class PanelFixture : public WorkspaceFixture {
protected:
    void Open(PanelId id) { panel = &OpenPanel(id, {300, 400}); }

    // A red rectangle without a line, centred on the point. All in pixels.
    CGraphicObj* AddRectangle(const QString& name, QSize size = {200, 100}, QPoint center = {200, 150})
    {
        auto* shape = AddNamed<CGraphicObj>(Scene(), name);
        CShapeWithStyle& layer = shape->GetShapeCore().AddShape();
        // The shape is drawn around its own origin, from minus half to plus half of the size, and
        // then moved to the centre: 200 by 100 pixels spans -100 to 100 and -50 to 50.
        const QSize half = size * kTwipsPerPixel / 2;
        layer.AddRectangle({-half.width(), -half.height(), half.width(), half.height()},
                           {.fill0 = layer.Fills().AddSolidFill({255, 0, 0})});
        shape->SetPosition(CDoublePoint(center * kTwipsPerPixel));
        return shape;
    }

    // The first one becomes the current object.
    void Select(std::vector<CZanvoObj*> objects)
    {
        // The batch holds the selection and the current child together as one update. The list
        // must not be empty, as its first object is used.
        const CDocUpdateBatch batch(&document);
        SelectObjectList(objects);
        objects.front()->GetParent()->MakeCurrentChild(objects.front());
    }

    template <class T = CSymbolObj>
    T& Child(int position)
    {
        // Throws std::bad_cast if the child is of another kind than T.
        return dynamic_cast<T&>(*Scene().GetChildAt(position));
    }

    static ShapeStyle StyleOf(const CGraphicObj& shape)
    {
        ShapeStyle style;
        style.ReadFrom(shape);
        return style;
    }

    // Looks only in the page that is showing.
    template <class Control = QWidget>
    Control* Find(const QString& name)
    {
        // Falls back to the whole panel when it has no visible page.
        const QWidget* root = panel;
        for (const CXPropertyPage* page : panel->findChildren<CXPropertyPage*>()) {
            if (page->isVisible())
                root = page;
        }
        return ControlOf<Control>(*root, name);
    }

    QString TextOf(const QString& name) { return Find<NumberEdit>(name)->text(); }
    void Enter(const QString& name, const QString& text) { EnterInto(Find(name), text); }
    // A disabled button ignores click(), so a change seen afterwards also shows that the button
    // was enabled.
    void Click(const QString& name) { Find<QAbstractButton>(name)->click(); }

    void Choose(const QString& name, int index)
    {
        auto* list = Find<QComboBox>(name);
        list->setCurrentIndex(index);
        // Setting the index in code does not emit activated, which Qt keeps for choices by the
        // user, so it is emitted here.
        emit list->activated(index);
    }

    // Answers the popup picker that is about to open.
    static void WillPickColor(const QString& code)
    {
        // The text is captured by value, because the handler runs after this function has
        // returned.
        WhenOpened([code](QWidget& popup) { EnterInto(ControlOf(popup, "code"), code); });
    }

    static void WillChooseFromMenu(const QString& text)
    {
        WhenOpened<QMenu>([text](QMenu& menu) {
            for (QAction* item : menu.actions()) {
                if (item->text().remove(u'&') == text)
                    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
            }
        });
    }

    int UndoCount() const { return document.GetUndoList().GetUndoCount(); }
    QString UndoText() const { return document.GetUndoList().GetUndoDescription(); }

    // Null until Open is called, then the panel opened last.
    CTextPropPage* panel = nullptr;
};

inline void MoveMouse(QWidget* widget, QPoint point, Qt::MouseButtons buttons = Qt::NoButton,
                      Qt::KeyboardModifiers keys = {})
{
    // A move has no button of its own. The buttons held during a drag are passed separately.
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, buttons, keys);
    QApplication::sendEvent(widget, &move);
}

inline void OpenContextMenu(QWidget* widget, QPoint point)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &event);
}

} // namespace zanvo
