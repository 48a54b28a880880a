#pragma once

#include "framework/commands/CommandMap.h"
#include "framework/form/Form.h"
#include "model/editing/PlacementEdit.h"
#include "panels/TextPropPage.h"

namespace zanvo {

class KeyframeMark;

// What the Transform and Reshape panels share: position, size, the aspect lock, the transformation point and the
// rows of buttons.
class PlacementPanel : public CTextPropPage {
public:
    bool ShowsSelection() const override { return true; }
    bool CanEditSelection() const override;
    void UpdateFromSelection() override;

protected:
    struct Values : PlacementValues {
        int handle = 0;
        bool moveTogether = false;
        bool asGroup = false;

        bool operator==(const Values&) const = default;
    };
    using NumberField = Field<Values, NumberEdit>;
    using Member = double Values::*;

    PlacementPanel();

    virtual PlacementValues Read(const CSymbolObj& object) const = 0;
    virtual void Write(CSymbolObj& object, const PlacementValues& values) = 0;

    // Whether the object has a width, or a height, that could be scaled.
    virtual bool HasExtent(Qt::Orientation direction) const;
    bool CanScale(Qt::Orientation direction) const { return CanEditSelection() && HasExtent(direction); }

    NumberField AddNumber(Member member, QAnyStringView name, const QString& tip, const QString& unit);
    void AddPositionRow();
    // Answers the two fields.
    std::pair<NumberField, NumberField> AddSizeRow(const QString& widthTip, const QString& heightTip);
    // While the aspect is locked, typing in one field fills in the other.
    void Couple(NumberEdit& first, Member firstMember, NumberEdit& second, Member secondMember, int decimals);
    // Ends the table. The commands are the two flips and the three turns.
    void AddButtonRows(std::initializer_list<CommandId> commands, const QString& groupTip);
    Field<Values, CFlatButton> AddRowButton(QAnyStringView icon, const QString& tip, std::function<void()> run);

    Form<Values> m_form{this};
    KeyframeMark* m_keyframeMark;

private:
    bool CanPickHandle() const;
    Values ReadValues(const CSymbolObj& object) const;
    void WriteValues(CSymbolObj& object, const Values& values, const Values& before);
};

} // namespace zanvo
