#include "model/structure/ImportedFrame.h"
#include "model/structure/Structure.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/SymbolEditScope.h"
#include "platform/CommonTexts.h"

#include <QScopedValueRollback>

namespace zanvo {

namespace {

bool FinishFilling(CSymbolObj& container)
{
    if (container.HasChildren())
        container.MoveOriginToRefPoint();
    return container.HasChildren();
}

// Follows the display list of an imported movie, and turns what happens to it into Place and Remove effects. What
// shows in a frame is merged, by depth, with what showed in the one before.
class TimelineImport {
public:
    explicit TimelineImport(CSceneObj& scene) : m_scene(scene) {}

    void AddFrame(const ImportedFrame& frame, int index, bool isLast)
    {
        m_index = index;
        const std::vector<ImportedPlacement>& records = frame.placements;
        std::vector<Entry> live;
        size_t next = 0;
        for (size_t record = 0; record < records.size(); ++record) {
            const ImportedPlacement& placement = records[record];
            bool continued = false;
            while (!continued && next < m_entries.size() && m_entries[next].depth <= placement.depth) {
                const Entry& entry = m_entries[next++];
                if (entry.characterId == placement.characterId && entry.depth == placement.depth) {
                    // The last frame gets an effect in any case, which gives the timeline its length.
                    Show(entry, placement, isLast && record + 1 == records.size());
                    live.push_back(entry);
                    continued = true;
                } else {
                    entry.object->AddHideEffect(index, false);
                }
            }
            if (continued)
                continue;
            const CSymbolObj* above = next < m_entries.size() ? m_entries[next].object : nullptr;
            if (const std::optional<Entry> built = Build(placement, above)) {
                Show(*built, placement, !above && record == 0);
                live.push_back(*built);
            }
        }
        for (; next < m_entries.size(); ++next)
            m_entries[next].object->AddHideEffect(index, isLast && records.empty() && next + 1 == m_entries.size());
        m_entries = std::move(live);
    }

private:
    struct Entry {
        int depth;
        int characterId;
        CSymbolObj* object;
        // From the object to the character that it was made of.
        CMatrix3 ownMatrix;
    };

    void Show(const Entry& entry, const ImportedPlacement& placement, bool force) const
    {
        entry.object->AddShowEffectAt(m_index, entry.ownMatrix.Concatenated(placement.placement.matrix),
                                      placement.placement.color, force);
    }

    // Goes directly below the object at the next higher depth, or on top of all.
    std::optional<Entry> Build(const ImportedPlacement& placement, const CSymbolObj* above)
    {
        std::unique_ptr<CSymbolObj> built = placement.build(m_scene);
        if (!built)
            return std::nullopt;
        const int position = above ? m_scene.GetChildPosition(above) + 1 : 0;
        CSymbolObj* object = m_scene.InsertChildBefore(position, std::move(built));
        return Entry{placement.depth, placement.characterId, object, object->GetMatrix()};
    }

    CSceneObj& m_scene;
    std::vector<Entry> m_entries;
    int m_index = 0;
};

// The object rests where it first stays on the stage. One that never changes needs no effect, or just one that lets it
// appear.
void SettleImportedObject(CSymbolObj& object)
{
    const std::vector<CEffectObj*> effects = object.Effects().ToVector();
    const auto stays = std::ranges::find_if(effects, &CEffectObj::IsVisibleAtEnd);
    if (stays == effects.end())
        return;
    CEffectObj& shown = **stays;
    object.SetMatrix(object.GetMatrixAtFrame(shown.GetLastFrame()));
    object.SetColorTransform(object.GetColorTransformAtFrame(shown.GetLastFrame()));
    if (effects.size() != 1)
        return;
    if (shown.GetStartFrame() == 0)
        object.RemoveAllEffects();
    else
        shown.ResetEndSet();
}

} // namespace

CSymbolObj* CSymbolObj::InsertChildWithUndo(std::unique_ptr<CSymbolObj> child, bool noUndo)
{
    if (!noUndo)
        RecordUndo(IDS_UNDO_INSERT_OBJECT(child->GetDisplayName()));
    CDoublePoint position = StagePointToLocalOrigin();
    if (child->IsButtonObj() || child->IsSpriteObj() || child->IsGroupObj())
        position = position + child->GetMatrix().TransformVector(child->GetRefPoint() - child->GetBounds().GetCenter());
    child->SetPosition(position);
    child->DeselectAll();
    CSymbolObj* inserted = InsertChildFirst(std::move(child));
    SelectChildObject(inserted);
    MoveOriginToRefPointIfEditable();
    inserted->RefreshGraphicShapes(true);
    inserted->Invalidate();
    return inserted;
}

bool CSymbolObj::ReplaceBy(const CZanvoObj& movie)
{
    const CSymbolObj* only = movie.GetChildCount() == 1 ? movie.GetSymbolAtPosition(0) : nullptr;
    if (only && IsSpriteObj() && std::ranges::none_of(only->Symbols(), &CSymbolObj::HasEffects))
        return static_cast<CSceneObj*>(this)->TakeContentFrom(*only);

    int frame = 0;
    for (const CSceneObj* scene : movie.ChildrenOf<CSceneObj>()) {
        auto made = std::make_unique<CSpriteObj>(this);
        made->SetName(scene->GetIdentifierName());
        made->SetStopAtEnd(true);
        if (!made->TakeContentFrom(*scene))
            continue;
        CSpriteObj* clip = InsertChildFirst(std::move(made));
        if (!IsSpriteObj())
            continue;
        clip->AddShowEffectAt(frame, clip->GetMatrix(), {}, false);
        frame += scene->GetFrameCount();
        if (!scene->GetOptions().background && scene != movie.GetLastChild())
            clip->AddHideEffect(frame, false);
    }
    return FinishFilling(*this);
}

bool CSymbolObj::AddChildrenFromList(const ImportedFrame& frame)
{
    {
        const CSymbolEditScope scope(this);
        const QScopedValueRollback originStays(m_refPointType, int{kRefOrigin});
        for (const ImportedPlacement& record : frame.placements) {
            if (std::unique_ptr<CSymbolObj> object = record.build(*this)) {
                if (!record.comesPlaced) {
                    object->SetMatrix(object->GetMatrix().Concatenated(record.placement.matrix));
                    object->SetColorTransform(record.placement.color);
                }
                InsertChildFirst(std::move(object));
            }
        }
    }
    return FinishFilling(*this);
}

bool CSymbolObj::AddFramesFromImport(std::span<const ImportedFrame> frames, bool keepEmptyFrames)
{
    {
        // Once the first frame is in, the rest are held as it holds each of them, and the object is settled once at
        // the end rather than after each frame, which would measure all the frames before it every time.
        std::optional<CSymbolEditScope> scope;
        for (int index = 0; index < std::ssize(frames); ++index) {
            auto group = std::make_unique<CSymbolObj>(this);
            group->SetName(IDS_FRAME_NUMBER(index + 1));
            if (group->AddChildrenFromList(frames[index]) || keepEmptyFrames)
                InsertChildFirst(std::move(group));
            if (!scope && HasChildren())
                scope.emplace(this);
        }
    }
    return FinishFilling(*this);
}

bool CSceneObj::AddFramesFromImport(std::span<const ImportedFrame> frames, bool)
{
    const int refPointType = GetRefPointType();
    SetRefPointType(kRefOrigin, false);
    {
        // A clip is settled once all its objects are in, not after each one.
        const CSymbolEditScope scope(this);
        TimelineImport import(*this);
        QString script = GetScriptText();
        for (int index = 0; index < std::ssize(frames); ++index) {
            if (!frames[index].script.isEmpty())
                script += QString("onFrame (%1) {\n%2\n}\n").arg(index + 1).arg(frames[index].script);
            import.AddFrame(frames[index], index, index + 1 == std::ssize(frames));
        }
        SetScriptText(script);
        for (CSymbolObj* child : Symbols())
            SettleImportedObject(*child);
    }
    SetRefPointType(refPointType, false);
    if (refPointType != kRefOrigin)
        MoveOriginToRefPoint();
    SetCurrentFrame(kNoFrame, true);
    return true;
}

} // namespace zanvo
