#pragma once

#include "effects/EffectCommands.h"
#include "effects/EffectPresets.h"
#include "effects/pages/EffectPage.h"
#include "model/output/MovieBuilds.h"
#include "model/symbol/StageFixture.h"
#include "platform/Options.h"
#include "player/Player.h"
#include "script/objects/ZSObjectWithExpressions.h"

#include <QDir>
#include <QPainter>

inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.width() << 'x' << rect.height() << " at " << rect.x() << ',' << rect.y();
}

namespace zanvo {

// The frames side by side, five in a row, each in a grey border.
inline QImage MakeContactSheet(const std::vector<QImage>& frames)
{
    constexpr int kColumns = 5;
    const QSize cell = frames.at(0).size() + QSize(2, 2);
    const int count = static_cast<int>(frames.size());
    QImage sheet(cell.width() * kColumns, cell.height() * ((count + kColumns - 1) / kColumns), QImage::Format_RGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    for (int index = 0; index < count; ++index)
        painter.drawImage(index % kColumns * cell.width() + 1, index / kColumns * cell.height() + 1, frames[index]);
    return sheet;
}

// Only when ZANVO_CONTACT_SHEETS names a folder.
inline void SaveContactSheet(const std::vector<QImage>& frames, const QString& name)
{
    const QString folder = qEnvironmentVariable("ZANVO_CONTACT_SHEETS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        MakeContactSheet(frames).save(folder + u'/' + name + u".png"_qs);
}

// What is not white; null for an empty frame.
inline QRect InkOf(const QImage& frame)
{
    QRect ink;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

template <class Values>
EffectPage<Values> PageOf(CEffectObj& effect)
{
    EffectPage<Values> page;
    EXPECT_TRUE(effect.LoadPage(page));
    return page;
}

// Loads the page, lets `change` edit it and applies it.
template <class Values, class Change>
bool EditPage(CEffectObj& effect, Change change)
{
    EffectPage<Values> page = PageOf<Values>(effect);
    change(page);
    return effect.ApplyPage(page);
}

// A white movie of 240 by 120 pixels.
class EffectFixture : public DocumentFixture {
protected:
    EffectFixture() { Movie().SetMovieSize(240, 120); }

    // Red, 40 by 20 pixels around its origin, in the middle of the stage.
    CSymbolObj& AddCentredBox()
    {
        CSymbolObj& box = *AddBox(Scene(), {-400, -200, 400, 200});
        box.SetPosition({2400, 1200});
        return box;
    }

    // A group in the middle of the stage that stands for a line of text: boxes of 12 by 20 pixels, 20 pixels apart.
    CSymbolObj& AddLetters(int count = 6)
    {
        CSymbolObj& group = *AddNamed(Scene(), {});
        for (int index = count - 1; index >= 0; --index)
            AddBox(group, {-120, -200, 120, 200})->SetPosition({index * 400 - (count - 1) * 200.0, 0});
        group.SetPosition({2400, 1200});
        return group;
    }

    // After the target's other effects; without a duration, of the kind's own.
    template <class Effect = CEffectObj>
    static Effect& Append(CSymbolObj& target, int command, int duration = 0)
    {
        std::unique_ptr<CEffectObj> effect = CreateEffect(command, target.GetEffectList());
        if (!effect)
            throw std::runtime_error("no effect has that command");
        effect->SetStartFrame(target.HasEffects() ? target.GetLastEffect()->GetEndFrame() : 0);
        if (duration > 0)
            effect->SetDuration(duration);
        return dynamic_cast<Effect&>(*target.GetEffectAt(target.AppendEffect(std::move(effect))));
    }

    // Exports the movie and plays every frame, and one more that shows what the effects leave behind.
    std::vector<QImage> Play()
    {
        const int count = Scene().GetFrameCount() + 1;
        CSymbolObj& padding = *AddNamed(Scene(), {});
        Append(padding, kAddRemove).SetStartFrame(count - 1);
        SwfExportOptions options = MakeExportOptions(Movie());
        options.outputPath = TestPath(u"played.swf"_qs);
        options.compress = false;
        EXPECT_TRUE(CSwf(Movie(), options).IsMovieReady());
        Scene().DeleteChildAt(Scene().GetChildPosition(&padding));

        SPlayer player;
        EXPECT_TRUE(player.LoadFromMemory(FileBytes(options.outputPath)));
        std::vector<QImage> frames;
        for (; std::ssize(frames) < count; player.StepFrame())
            frames.push_back(player.Render().copy());
        return frames;
    }

    // The picture of the stage at each frame has its ink where the played frame has.
    void ExpectStageShows(const std::vector<QImage>& frames, const QString& name)
    {
        kOptionBackgroundColor.Set(0xFFFFFF);
        // The stage draws a border.
        const QRect inside = frames.front().rect().adjusted(2, 2, -2, -2);
        Movie().SetEditMode(true);
        std::vector<QImage> stills;
        for (int frame = 0; frame < Scene().GetFrameCount(); ++frame) {
            Scene().SetCurrentFrame(frame, false);
            const auto picture = GenerateStagePicture(Movie());
            SPlayer player;
            ASSERT_TRUE(player.LoadFromMemory(picture->GetMovieBytes(), picture->ShareLiveObjects()));
            stills.push_back(player.Render().copy());
            EXPECT_EQ(InkOf(stills.back().copy(inside)), InkOf(frames[frame].copy(inside))) << frame;
        }
        SaveContactSheet(stills, name);
    }

    // Changes every listed field and gives the first published one an expression.
    static void VaryParameters(CEffectObj& effect)
    {
        QString firstKey;
        int number = 0;
        for (const EffectParameter& parameter : ParameterTable::Of(effect)) {
            const auto vary = [step = ++number]<class Field>(Field* field) {
                *field = std::is_same_v<Field, bool> ? !*field : *field + (std::is_same_v<Field, int> ? 1 : step);
            };
            std::visit(vary, parameter.field);
            if (firstKey.isEmpty() && parameter.published)
                firstKey = parameter.key;
        }
        effect.GetExpressions().SetExpression(firstKey.isEmpty() ? u"unused"_qs : firstKey, u"_eduration*2"_qs);
    }

    static void ExpectSurvivesStoring(CEffectObj& effect)
    {
        SCOPED_TRACE(effect.GetTypeName().toStdString());
        CSymbolObj& target = *effect.GetTarget();
        const auto targetCopy = StaticCast<CSymbolObj>(target.CloneObject());
        EXPECT_TRUE(targetCopy->GetEffectAt(target.GetEffectList().GetChildPosition(&effect))->IsEqual(effect));

        const QString path = TestPath(u"mine.sfx"_qs);
        ASSERT_TRUE(effect.SaveAsPreset(path));
        const std::unique_ptr<CEffectObj> preset = LoadEffectPreset(path, target);
        ASSERT_TRUE(preset);
        EXPECT_TRUE(preset->IsEqual(effect));
    }
};

} // namespace zanvo
