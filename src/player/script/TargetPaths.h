#pragma once

#include <QByteArray>

#include <optional>

namespace zanvo {

class PlacedObject;
class ScriptEngine;
class SObjectInstance;
class STimeline;

// The number after "_level" or "_flash"; -1 for another name.
int LevelNumber(QByteArrayView name);
// Null for a level that shows nothing.
PlacedObject* FindLevelRoot(ScriptEngine& engine, int level);
PlacedObject& LevelRootOf(PlacedObject& object);
// Null for a level.
PlacedObject* ParentOf(const PlacedObject& object);
// The child that a path can end with.
PlacedObject* FindNamedChild(ScriptEngine& engine, const PlacedObject& parent, const QByteArray& name);
// Such as "_level0.a.b".
QByteArray DotPathText(ScriptEngine& engine, const PlacedObject& object);

// Follows a path in slash or dot form, or a reference. Without a start it begins at level 0. From version 5 a name
// that more names follow may be a variable holding a clip; the last one only with `lastAsVariable`.
PlacedObject* FindTarget(ScriptEngine& engine, PlacedObject* start, const QByteArray& path, bool lastAsVariable);

// What a path leads to when it may also pass through objects: a display object, another object or neither.
struct ScriptTarget {
    PlacedObject* displayObject = nullptr;
    SObjectInstance* object = nullptr;
};
ScriptTarget FindScriptTarget(ScriptEngine& engine, PlacedObject* start, const QByteArray& path, bool lastAsVariable);

// A frame counts from 0.
struct TimelineFrame {
    STimeline* timeline;
    int frame;
};
// Reads "target:frame" or a frame alone; the frame is a number from 1, or a label.
std::optional<TimelineFrame> FindFrame(ScriptEngine& engine, PlacedObject* start, const QByteArray& text);

} // namespace zanvo
