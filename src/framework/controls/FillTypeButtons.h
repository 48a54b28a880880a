#pragma once

#include "framework/controls/DropdownButton.h"

namespace zanvo {

// Whether an image fill is repeated.
class CBitmapTypeButton : public TypeButton {
public:
    enum Type { kSingle, kTiled };

    explicit CBitmapTypeButton(QWidget* parent = nullptr);
};

// The shape of a gradient fill.
class CGradientTypeButton : public TypeButton {
public:
    enum Type { kLinear, kRadial };

    explicit CGradientTypeButton(QWidget* parent = nullptr);
};

// Whether a fill is linked to the library.
class LibFillButton : public TypeButton {
public:
    enum Type { kNoLibraryChoice, kCopy, kLinked };

    explicit LibFillButton(QWidget* parent = nullptr);

    void SetValue(int value) override;

protected:
    // With nothing to link to, a press is the choice itself.
    void DropDown() override { Value() == kNoLibraryChoice ? AnnounceChoice() : TypeButton::DropDown(); }
    int PresetValue() const override { return Value() == kCopy ? kCopy : kLinked; }
};

} // namespace zanvo
