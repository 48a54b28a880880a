/*
 * Edits the size, scale, rotation and skew of the content through the rows of PlacementPanel, with
 * lists of common values for scale and angles. Values come from GetReshapeFieldValues and go back
 * through ApplyReshape. The two scale fields follow each other twice: as text while typing, and as
 * values when a change is taken over. A copied size is kept in the panel until it is pasted or
 * replaced.
 */
#include "model/symbol/GraphicObj.h"
#include "panels/PanelTexts.h"
#include "panels/transform/PlacementPanel.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/select/SizedBoxes.h"
#include "stage/workspace/Panels.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_UNSCALED_WIDTH, 2189, "Unscaled Width");
ZANVO_TEXT(IDS_TIP_UNSCALED_HEIGHT, 2188, "Unscaled Height");
ZANVO_TEXT(IDS_TIP_RESIZE_AS_GROUP, 2190, "Resize multiple objects as a group");
ZANVO_TEXT(IDS_TIP_COPY_SIZE, 2991, "Copy the width and height settings for later pasting");
ZANVO_TEXT(IDS_TIP_PASTE_SIZE, 2992, "Paste the copied width and height settings");

constexpr int kListWidth = 64;

std::optional<double> NumberIn(const QString& text)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// Changes the content of the selection, and leaves its placement clean.
class CReshapePage : public PlacementPanel {
public:
    CReshapePage()
    {
        AddPositionRow();
        auto [width, height] = AddSizeRow(IDS_TIP_UNSCALED_WIDTH, IDS_TIP_UNSCALED_HEIGHT);
        width.EnabledIf(HasOwnSize);
        height.EnabledIf(HasOwnSize);
        AddScaleRow();
        m_form.TableRow(IDS_PLACEMENT_ANGLES);
        AddList(&Values::rotation, "rotation", IDS_TIP_X_ANGLE, kDegreeSign,
                u"-180 -150 -120 -90 -60 -45 -30 30 45 60 90 120 150 180"_qs)
            .EnabledIf(CanTurn);
        AddList(&Values::skew, "skew", IDS_TIP_Y_SKEW, kDegreeSign, u"-60 -45 -30 -20 -10 10 20 30 45 60"_qs)
            .EnabledIf(CanTurn);

        AddButtonRows({ID_RESHAPE_FLIP_HORIZONTAL, ID_RESHAPE_FLIP_VERTICAL, ID_RESHAPE_ROTATE_90,
                       ID_RESHAPE_ROTATE_270, ID_RESHAPE_ROTATE_180},
                      IDS_TIP_RESIZE_AS_GROUP);
        // The form is loaded again so that the paste button, whose condition tests m_copiedSize,
        // can become available.
        AddRowButton("edit-copy", IDS_TIP_COPY_SIZE, [this] {
            m_copiedSize = {m_form.Values().width, m_form.Values().height};
            m_form.Load();
        });
        AddRowButton("edit-paste", IDS_TIP_PASTE_SIZE, [this] {
            // Reading the optional relies on the condition below, which keeps the button disabled
            // until a size has been copied. The size is captured by value, so the change does not
            // refer back to the member.
            m_form.Change([size = *m_copiedSize](Values& v) { std::tie(v.width, v.height) = size; });
        }).EnabledIf([this] { return m_copiedSize && HasOwnSize() && HasExtent(Qt::Horizontal); });
    }

    bool CanEditSelection() const override
    {
        const CSymbolObj* edited = GetEditedObject();
        // Stricter than the base about locks, since any locked property blocks editing, but it
        // does not exclude the single symbol editor.
        return edited && HasEditablePlacement(*edited) && !edited->AreAnyPropertiesLocked();
    }

private:
    PlacementValues Read(const CSymbolObj& object) const override { return GetReshapeFieldValues(object); }
    void Write(CSymbolObj& object, const PlacementValues& values) override { ApplyReshape(object, values); }

    static bool HasOwnSize() { return GetEditedObject() && GetEditedObject()->HasBoxFlag(); }

    static bool CanTurn()
    {
        const auto* shape = dynamic_cast<const CGraphicObj*>(GetEditedObject());
        // A graphic can be turned unless it is an auto shape; other objects can be turned if they
        // have no box size.
        return shape ? !shape->GetShapeCore().IsAutoShape() : !HasOwnSize();
    }

    bool HasExtent(Qt::Orientation direction) const override
    {
        // An object that stretches in one direction has an extent in that direction alone. Without
        // such a limit value_or yields the direction asked for, and the test passes.
        return PlacementPanel::HasExtent(direction) &&
               GetOnlyStretchDirection(*GetEditedObject()).value_or(direction) == direction;
    }

    Field<Values, TextCombo> AddList(Member member, QAnyStringView name, const QString& tip, const QString& unit,
                                     const QString& items)
    {
        // Text that is not a number leaves the old value in place, while the check below reports
        // it to the user.
        const Via text([member](const Values& v) { return QString::number(v.*member); },
                       [member](Values& v, const QString& typed) { v.*member = NumberIn(typed).value_or(v.*member); });
        auto field = m_form.AddCombo({}, text, items.split(u' '));
        TextCombo* list = field.Widget();
        list->setFixedWidth(kListWidth);
        // Makes room for the whole list, so it opens without scrolling.
        list->setMaxVisibleItems(list->count());
        return field.Name(name)
            .Tip(tip)
            .Unit(unit)
            .Check([list] { return NumberIn(list->Value()) ? QString() : IDS_ENTER_NUMBER.Text(); })
            .EnabledIf([this] { return CanEditSelection(); });
    }

    void AddScaleRow()
    {
        const auto add = [this](Member member, QAnyStringView name, const QString& tip, Qt::Orientation direction) {
            return AddList(member, name, tip, kPercentSign, u"25 50 75 150 200"_qs)
                .EnabledIf([this, direction] { return HasExtent(direction); })
                .OnChange([member](Values& v) {
                    // With the aspect locked both scales take the same value instead of keeping
                    // their ratio: from 50 and 80, choosing 150 gives 150 and 150.
                    if (v.lockAspect)
                        v.scaleX = v.scaleY = v.*member;
                })
                .Widget();
        };
        m_form.TableRow(IDS_PLACEMENT_SCALE);
        TextCombo* x = add(&Values::scaleX, "scaleX", IDS_TIP_X_STRETCH, Qt::Horizontal);
        TextCombo* y = add(&Values::scaleY, "scaleY", IDS_TIP_Y_STRETCH, Qt::Vertical);
        for (const auto& [typed, other] : {std::pair(x, y), std::pair(y, x)}) {
            // textEdited reports typing by the user and not text set by the program, so filling in
            // the other field does not call back into this one.
            connect(typed->lineEdit(), &QLineEdit::textEdited, this, [this, other = other](const QString& text) {
                if (m_form.Values().lockAspect && other->isEnabled())
                    other->SetValue(text);
            });
        }
    }

    // Empty until the first copy. It belongs to the panel and not to an object, so a size copied
    // from one object can be pasted onto another.
    std::optional<std::pair<double, double>> m_copiedSize;
};

const bool kRegistered = RegisterPanel<CReshapePage>(PanelId::Reshape);

} // namespace

} // namespace zanvo
