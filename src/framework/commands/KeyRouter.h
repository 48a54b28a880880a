#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace zanvo {

// What key routing needs to know about the stage.
class KeyContext {
public:
    virtual ~KeyContext() = default;

    virtual bool IsStage(const QWidget* widget) const = 0;
    virtual bool IsPreviewActive() const = 0;
    virtual bool IsStageDragging() const = 0;
    // The stage has a press that Escape can still keep from becoming a drag.
    virtual bool IsStagePressUndecided() const { return false; }
    // The text tool is current and its text has a cursor.
    virtual bool IsTextBeingEdited() const = 0;
    // Selects the tool that `key` stands for; false when there is none.
    virtual bool HandleToolShortcut(int key) = 0;
};

// A field that takes typed text.
bool IsEditClassWindow(const QWidget* widget);

// Decides, for each key pressed in the main window or its panels, between a tool, the focused widget and a
// command. It also keeps command buttons up to date after input.
class KeyRouter : public QObject {
public:
    KeyRouter(QWidget& mainWindow, KeyContext& context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FilterKey(QWidget& receiver, QKeyEvent& key);
    bool BelongsToMainWindow(const QWidget& widget) const;
    bool KeepsEditingKey(const QWidget& receiver) const;
    bool AllowsToolShortcut(const QWidget& receiver, const QKeyEvent& key) const;

    QWidget& m_mainWindow;
    KeyContext& m_context;
};

} // namespace zanvo
