#pragma once

#include "platform/Object.h"
#include "platform/ObjectId.h"

namespace zanvo {

class CZanvoObj;

// What the tools are doing with a movie. Tools write it; the document reads it.
struct EditState {
    enum class Tool { Select, Polygon, Text, Other };
    enum class SelectMode { Selection, Subselection, Transform, Perspective };

    Tool tool = Tool::Select;
    // The select tool's mode; Selection while another tool is current or a key overrides it.
    SelectMode selectMode = SelectMode::Selection;
    bool fillTransform = false;
    // A tool has captured the mouse.
    bool dragging = false;
    // Set by the handle hit test: the press lies in the ring around a handle that rotates.
    bool inRotateZone = false;
    // A text panel holds typing that has not reached the object yet.
    bool textEditPending = false;
    // The text that has the caret.
    WeakPtr<CZanvoObj> editedText;
    // By this the text takes the caret back when undo has replaced it. CTextObj::BeginEditing sets both.
    UObjectId editedTextId{true};
    // Typing replaces the characters after the caret.
    bool overwriteText = false;
    // The object whose properties the object panel shows for a drawing or text tool.
    WeakPtr<CZanvoObj> toolTarget;
};

} // namespace zanvo
