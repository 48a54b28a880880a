/*
 * Opens the effect panel on a text with an effect of each listed kind, goes through the panel's
 * pages and operates the named controls as a user would. The effect is serialized before and after
 * each change, and an enabled control whose changes leave those bytes alike is reported by name.
 * The pointer to the effect passes by reference through the page walk and is read again from the
 * panel after each change, so the next step works on the effect that the panel then holds.
 */
#include "framework/controls/ChoiceControls.h"
#include "framework/controls/NumberEdit.h"
#include "framework/look/Look.h"
#include "panels/effects/EffectPanelFixture.h"
#include "platform/Archive.h"

#include <QDir>

namespace zanvo {
namespace {

// Every kind of effect that has pages of its own, on a text.
constexpr int kKinds[] = {kAddMove,         kAddFadeIn,           kAddZoomIn,  kAddSlideInFirst, kAddBlur,
                          kAddRepeatFrames, kAddTransformLetters, kAddSqueeze, kAddAlternate,    kAddSnake,
                          kAddExplode,      kAdd3dSpin,           kAdd3dWave,  kAddVortex,       kAddWave,
                          kAddTypewriter};

// Controls that hold only what the page shows, not what the effect stores.
bool IsPageOnly(const QString& name)
{
    // Names such as link0, useMiddle and scaleLock match, while startLinked does not. A control
    // that matches is never tried, so storing a value under such a name would go unnoticed here.
    return name.startsWith(u"link") || name.startsWith(u"use") || name.endsWith(u"Lock");
}

QByteArray Record(CEffectObj& effect)
{
    CArchive ar;
    effect.Serialize(ar);
    return ar.Data();
}

class EffectControlsTest : public EffectPanelFixture {
protected:
    EffectControlsTest() { EnableShowMoreTabs(); }

    // Changes the control as a user would; false for a kind of control that this does not try.
    bool Change(QWidget& control, int attempt)
    {
        if (auto* number = dynamic_cast<NumberEdit*>(&control)) {
            const double value = number->text().toDouble();
            // The second attempt goes the other way, so a number already at its upper limit can
            // still move: a 10 that is capped at 10 becomes 7.
            EnterInto(number, QString::number(attempt ? value - 3 : value + 3));
        } else if (auto* radios = dynamic_cast<RadioGroup*>(&control)) {
            const auto buttons = radios->findChildren<QAbstractButton*>();
            for (QAbstractButton* button : buttons) {
                if (!button->isChecked() && button->isEnabled()) {
                    button->click();
                    break;
                }
            }
        } else if (auto* list = dynamic_cast<CComboboxButton*>(&control)) {
            const int index = (list->currentIndex() + 1 + attempt) % list->count();
            list->setCurrentIndex(index);
            // Setting the index from code does not emit activated in Qt, so the signal of a user's
            // choice is sent by hand.
            emit list->activated(index);
        } else if (auto* box = dynamic_cast<QAbstractButton*>(&control); box && box->isCheckable()) {
            box->click();
        } else {
            return false;
        }
        QApplication::processEvents();
        return true;
    }

    // Counts across all kinds and pages, so that a run in which hardly any control was found
    // cannot pass.
    int tested = 0;

    // Names the controls of the active page that were enabled and changed nothing that the effect stores.
    QStringList ControlsThatChangeNothing(CEffectObj*& effect, EffectPageId id)
    {
        QStringList idle;
        // Names are kept instead of pointers, because a change may rebuild the page; each control
        // is looked up again just before it is used.
        QStringList names;
        for (const QWidget* control : ShowPage(id).findChildren<QWidget*>()) {
            if (!control->objectName().isEmpty() && !IsPageOnly(control->objectName()))
                names.append(control->objectName());
        }
        for (const QString& name : names) {
            QWidget* control = nullptr;
            try {
                control = Find(name);
            } catch (const std::runtime_error&) {
                continue;
            }
            if (!control->isVisibleTo(panel) || !control->isEnabled())
                continue;
            bool changed = false;
            bool tried = false;
            for (int attempt = 0; attempt < 2 && !changed; ++attempt) {
                const QByteArray before = Record(*effect);
                // Change stands left of the "or" so that it runs on the second attempt too; the
                // other way round, a first try would short-circuit it.
                tried = Change(*Find(name), attempt) || tried;
                effect = Panel().GetEffect();
                changed = effect && Record(*effect) != before;
            }
            if (tried && !changed)
                idle.append(name);
            tested += tried;
            if (!effect)
                break;
            ShowPage(id);
        }
        return idle;
    }
};

TEST_F(EffectControlsTest, EveryControlOfEveryPageChangesTheEffect)
{
    // Unset or empty, no pictures are written; otherwise it names the folder that takes one
    // picture per kind and page.
    const QString shots = qEnvironmentVariable("ZANVO_PAGE_SHOTS");
    for (const int kind : kKinds) {
        CTextObj& text = AddTextTo(Scene(), u"Letters"_qs, 28);
        CEffectObj* effect = &AddEffect(text, kind);
        OpenEffectPanel();
        ApplyLook(*qApp);
        const std::vector<EffectPageId> pages = PageIds();
        ASSERT_FALSE(pages.empty()) << kind;
        for (const EffectPageId id : pages) {
            if (!shots.isEmpty() && QDir().mkpath(shots)) {
                ShowPage(id);
                panel->grab().save(u"%1/%2-%3.png"_qs.arg(shots).arg(kind).arg(static_cast<int>(id)));
            }
            EXPECT_EQ(ControlsThatChangeNothing(effect, id), QStringList())
                << "kind " << kind << " page " << static_cast<int>(id);
            ASSERT_TRUE(effect);
        }
        panel->close();
    }
    // Enough to know that the controls were found.
    EXPECT_GT(tested, 200);
}

} // namespace
} // namespace zanvo
