#include "model/editing/SelectionGeometry.h"

#include "model/editing/SelectionCommands.h"
#include "model/editing/StageSelection.h"
#include "model/editing/UndoStep.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolEditScope.h"
#include "model/symbol/TransformGroup.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_FLIP_WITHIN, 0, "Flip within %1");
ZANVO_TEXT(IDS_UNDO_ROTATE_WITHIN, 0, "Rotate within %1");
ZANVO_TEXT(IDS_UNDO_RESET_TRANSFORM_WITHIN, 0, "Reset transform within %1");
ZANVO_TEXT(IDS_UNDO_ALIGN_WITHIN, 0, "Align within %1");
ZANVO_TEXT(IDS_UNDO_SET_ALIGN_POINT, 0, "Set align point within %1");
ZANVO_TEXT(IDS_UNDO_SET_ROTATION_POINT, 0, "Set rotation point within %1");

using Objects = std::vector<CSymbolObj*>;
using Axis = double CDoublePoint::*;

// The objects come with the one selected last at the front.
void ChangeSelection(CDocObj& movie, const ResString& description, const std::function<bool(const Objects&)>& change)
{
    if (!CanTransformSelection(movie))
        return;
    CSymbolObj& owner = *movie.FindDeepestCurrentSymbol(false);
    UndoStep step(movie, description(owner.GetDisplayName()));
    CTransformGroup::Instance().Clear(true);
    const CSymbolEditScope scope(&owner);
    // Beginning the step ends the editing of a text, and with it the selection of its letters.
    const Objects objects = GetSelectedSymbols(owner);
    if (step.KeepIf(!objects.empty() && change(objects)))
        owner.NotifyContentChanged();
}

bool Place(CSymbolObj& object, const CMatrix3& matrix)
{
    constexpr double kTolerance = 1e-6;
    if (matrix.IsEqual(object.GetMatrixAtCurrentFrame(), kTolerance))
        return false;
    object.SetMatrixAtCurrentFrame(matrix);
    return true;
}

CMatrix3 About(const CDoublePoint& pivot, const CMatrix3& change)
{
    return CMatrix3::Translation(pivot.Negated()).Concatenated(change).Concatenated(CMatrix3::Translation(pivot));
}

CMatrix3 MatrixOf(Turn turn)
{
    switch (turn) {
    case Turn::FlipHorizontal: return CMatrix3::Scaling(-1, 1);
    case Turn::FlipVertical: return CMatrix3::Scaling(1, -1);
    case Turn::Right: return {0, 1, -1, 0, 0, 0};
    case Turn::Half: return CMatrix3::Scaling(-1, -1);
    case Turn::Left: break;
    }
    return {0, -1, 1, 0, 0, 0};
}

void SetPoints(CDocObj& movie, const ResString& description, int (CSymbolObj::*get)() const, int code,
               const std::function<void(CSymbolObj&)>& set)
{
    ChangeSelection(movie, description, [&](Objects objects) {
        std::erase_if(objects, [&](const CSymbolObj* object) { return (object->*get)() == code; });
        for (CSymbolObj* object : objects)
            set(*object);
        return !objects.empty();
    });
}

// Lines up the selected children of one object, along the axes of the edited timeline.
class Aligner {
public:
    Aligner(const CDocObj& movie, Objects objects)
        : m_objects(std::move(objects)),
          m_owner(*m_objects.front()->GetParentSymbol()),
          m_toScene(m_owner.GetSceneMatrix(true)),
          m_target(kOptionAlignTo.Get()),
          m_frame(FindFrame(movie))
    {
    }

    bool Apply(const Alignment& alignment)
    {
        for (const auto& [flag, axis] : {std::pair(Alignment::X, &CDoublePoint::x), {Alignment::Y, &CDoublePoint::y}}) {
            m_axis = axis;
            if (!(alignment.axes & flag))
                continue;
            switch (alignment.action) {
            case Alignment::Align: Align(alignment.line); break;
            case Alignment::Distribute: Distribute(alignment.line); break;
            case Alignment::Space: Space(); break;
            case Alignment::SameSize: MakeSameSize(); break;
            }
        }
        return m_changed;
    }

private:
    CDoubleRect BoundsOf(const CSymbolObj& object) const { return object.GetBoundsWithMatrix(0, m_toScene, false); }
    double SizeOf(const CSymbolObj& object) const { return BoundsOf(object).GetSize().*m_axis; }
    bool HasOuterFrame() const { return m_target == AlignTo::Parent || m_target == AlignTo::Stage; }

    CDoubleRect FindFrame(const CDocObj& movie) const
    {
        const CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
        if (m_target == AlignTo::LastSelected)
            return BoundsOf(*m_objects.front());
        CDoubleRect frame;
        if (m_target == AlignTo::Stage || (m_target == AlignTo::Parent && m_owner.IsSceneObj())) {
            // A movie clip is edited with its origin in the middle of the stage.
            frame = {{}, movie.GetMovieSize().Scaled(kTwipsPerPixel)};
            if (!timeline->IsSceneObj())
                frame.Offset(frame.GetCenter());
            return frame;
        }
        for (const CSymbolObj* object : m_target == AlignTo::Parent ? m_owner.Symbols().ToVector() : m_objects) {
            if (object->IsVisual())
                frame |= BoundsOf(*object);
        }
        return frame;
    }

    double LineOf(const CDoubleRect& rect, Alignment::Line line) const
    {
        if (line == Alignment::Start || line == Alignment::End)
            return (line == Alignment::Start ? rect.GetTopLeft() : rect.GetBottomRight()).*m_axis;
        return rect.GetCenter().*m_axis;
    }

    CDoublePoint AnchorOf(const CSymbolObj& object) const
    {
        return m_toScene.TransformPoint(object.TransformPointByCurrentMatrix(object.GetRefPoint()));
    }

    double LineOf(const CSymbolObj& object, Alignment::Line line) const
    {
        return line == Alignment::Anchor ? AnchorOf(object).*m_axis : LineOf(BoundsOf(object), line);
    }

    void Transform(CSymbolObj& object, const CMatrix3& inScene)
    {
        const CMatrix3 inOwner = m_toScene.Concatenated(inScene).Concatenated(m_toScene.GetInverse());
        m_changed |= Place(object, object.GetMatrixAtCurrentFrame().Concatenated(inOwner));
    }

    void MoveLine(CSymbolObj& object, Alignment::Line line, double goal)
    {
        CDoublePoint step;
        step.*m_axis = goal - LineOf(object, line);
        Transform(object, CMatrix3::Translation(step));
    }

    Objects SortedBy(Alignment::Line line) const
    {
        Objects sorted = m_objects;
        std::ranges::stable_sort(sorted, {}, [&](const CSymbolObj* object) { return LineOf(*object, line); });
        return sorted;
    }

    void Align(Alignment::Line line)
    {
        const double goal =
            m_target == AlignTo::LastSelected ? LineOf(*m_objects.front(), line) : LineOf(m_frame, line);
        for (CSymbolObj* object : m_objects)
            MoveLine(*object, line, goal);
    }

    // The outer two stay, or go to the edges of the parent or the stage.
    Objects SpreadOuterObjects(Alignment::Line line)
    {
        Objects sorted = SortedBy(line);
        if (HasOuterFrame() && sorted.size() > 1) {
            MoveLine(*sorted.front(), Alignment::Start, LineOf(m_frame, Alignment::Start));
            MoveLine(*sorted.back(), Alignment::End, LineOf(m_frame, Alignment::End));
        }
        return sorted;
    }

    void Distribute(Alignment::Line line)
    {
        const Objects sorted = SpreadOuterObjects(line);
        const double first = LineOf(*sorted.front(), line);
        const double last = LineOf(*sorted.back(), line);
        for (int index = 1; index + 1 < std::ssize(sorted); ++index)
            MoveLine(*sorted[index], line, std::lerp(first, last, index / double(sorted.size() - 1)));
    }

    void Space()
    {
        const Objects sorted = SpreadOuterObjects(Alignment::Middle);
        double free = LineOf(*sorted.back(), Alignment::End) - LineOf(*sorted.front(), Alignment::Start);
        for (const CSymbolObj* object : sorted)
            free -= SizeOf(*object);
        for (int index = 1; index + 1 < std::ssize(sorted); ++index) {
            MoveLine(*sorted[index], Alignment::Start,
                     LineOf(*sorted[index - 1], Alignment::End) + free / double(sorted.size() - 1));
        }
    }

    void MakeSameSize()
    {
        double goal = m_target == AlignTo::Bounds ? 0 : m_frame.GetSize().*m_axis;
        if (m_target == AlignTo::Bounds) {
            for (const CSymbolObj* object : m_objects)
                goal = std::max(goal, SizeOf(*object));
        }
        for (CSymbolObj* object : m_objects)
            SetSize(*object, goal);
    }

    void SetSize(CSymbolObj& object, double goal)
    {
        // Resizing leaves lines as wide as they are, so it gets there in a few steps.
        constexpr int kMaxSteps = 8;
        const CDoublePoint anchor = AnchorOf(object);
        for (int step = 0; step < kMaxSteps && SizeOf(object) >= 1 && goal >= 1 && std::abs(SizeOf(object) - goal) > 1;
             ++step) {
            CDoublePoint factor(1, 1);
            factor.*m_axis = goal / SizeOf(object);
            const CMatrix3 stretch = CMatrix3::Scaling(factor.x, factor.y);
            if (!Resize(object, stretch))
                Transform(object, About(anchor, stretch));
        }
        Transform(object, CMatrix3::Translation(anchor - AnchorOf(object)));
    }

    bool Resize(CSymbolObj& object, const CMatrix3& stretch)
    {
        const CMatrix3 toScene = object.GetMatrixAtCurrentFrame().Concatenated(m_toScene);
        // The height of a text follows from its lines.
        if (kOptionAlignBy.Get() != AlignBy::Resizing || !object.HasBoxFlag() || toScene.HasRotationOrSkew() ||
            (object.IsTextObj() && m_axis == &CDoublePoint::y))
            return false;
        auto* shape = dynamic_cast<CGraphicObj*>(&object);
        if (shape && shape->GetShapeCore().IsAutoShape()) {
            CShapeCore& core = shape->GetShapeCore();
            core.SetPendingMatrix(core.GetMatrix().Concatenated(stretch));
            core.ApplyMatrixToFills(stretch);
            shape->InvalidateBounds();
        } else {
            object.ApplyMatrixToShape({}, stretch, true, true, true);
        }
        m_changed = true;
        return true;
    }

    Objects m_objects;
    const CSymbolObj& m_owner;
    CMatrix3 m_toScene;
    AlignTo m_target;
    CDoubleRect m_frame;
    Axis m_axis = &CDoublePoint::x;
    bool m_changed = false;
};

} // namespace

bool CanTransformSelection(const CDocObj& movie)
{
    return GetObjectOffTimeline(movie) && movie.CanStartSelectionCommand() &&
           !movie.FindDeepestCurrentSymbol(false)->SelectionHasAudio();
}

void TransformSelection(CDocObj& movie, Turn turn, bool aboutEachObject)
{
    const bool flips = turn == Turn::FlipHorizontal || turn == Turn::FlipVertical;
    aboutEachObject = aboutEachObject || !CTransformGroup::Instance().GetTransformAsGroup();
    ChangeSelection(movie, flips ? IDS_UNDO_FLIP_WITHIN : IDS_UNDO_ROTATE_WITHIN, [&](const Objects& objects) {
        const CDoublePoint center = objects.front()->GetParentSymbol()->GetChildrenBounds().GetCenter();
        for (CSymbolObj* object : objects) {
            const CDoublePoint pivot = aboutEachObject || objects.size() == 1
                                           ? object->TransformPointByCurrentMatrix(object->GetRefPoint())
                                           : center;
            Place(*object, object->GetMatrixAtCurrentFrame().Concatenated(About(pivot, MatrixOf(turn))));
        }
        return true;
    });
}

void ResetTransform(CDocObj& movie)
{
    ChangeSelection(movie, IDS_UNDO_RESET_TRANSFORM_WITHIN, [](const Objects& objects) {
        bool changed = false;
        for (CSymbolObj* object : objects) {
            const CDoublePoint point = object->GetRefPoint();
            changed |= Place(*object, CMatrix3::Translation(object->TransformPointByCurrentMatrix(point) - point));
        }
        return changed;
    });
}

void SetAlignPoint(CDocObj& movie, int code)
{
    SetPoints(movie, IDS_UNDO_SET_ALIGN_POINT, &CSymbolObj::GetRefPointType, code,
              [code](CSymbolObj& object) { object.SetRefPointType(code, true); });
}

void SetRotationPoint(CDocObj& movie, int code)
{
    SetPoints(movie, IDS_UNDO_SET_ROTATION_POINT, &CSymbolObj::GetReshapeRefPointType, code,
              [code](CSymbolObj& object) { object.SetReshapeRefPointType(code); });
}

bool CanAlignSelection(const CDocObj& movie)
{
    const CSymbolObj* owner = GetEditableSelectionOwner(movie);
    return owner && !owner->IsSingleSymbolEditor() && CanTransformSelection(movie);
}

void AlignSelection(CDocObj& movie, const Alignment& alignment)
{
    if (CanAlignSelection(movie)) {
        ChangeSelection(movie, IDS_UNDO_ALIGN_WITHIN,
                        [&](const Objects& objects) { return Aligner(movie, objects).Apply(alignment); });
    }
}

} // namespace zanvo
