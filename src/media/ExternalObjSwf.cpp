/*
 * Writes an external video into a movie as an empty video character, usually wrapped in a sprite
 * that fetches the file at play time. WriteDefinition picks one of several forms for the object
 * and leaves the number to place in m_placeInfo. For a scripted video it first has the player
 * class written, then a wrapper sprite whose actions call play or load with the URL. The class
 * exists here as script text: ClassScript joins a fixed head, the accessors made from
 * kClassProperties and the methods, and WriteExternalFlvClass compiles the result into the movie.
 * The two halves meet in the names ExternalFLV and _video, which must be the same on both sides.
 */
#include "media/ExternalObj.h"

#include "model/output/OutputSupport.h"
#include "script/ScriptCompilation.h"
#include "script/lexer/ScriptSource.h"
#include "script/lexer/ScriptTokenStream.h"
#include "shapes/ShapeCore.h"

using namespace Qt::StringLiterals;

namespace zanvo {
namespace {

// Init actions and addProperty, on which the class rests, exist from SWF 6 on.
constexpr int kFirstClassVersion = 6;
// Export names for characters exist from SWF 5 on.
constexpr int kFirstLinkageVersion = 5;
// The script text spells this name out by itself, so a change here needs the same change in
// ClassScript and kClassMethods.
const QString kClassName = u"ExternalFLV"_s;

// The properties of the class: name, getter body, setter parameter and body; a read-only one has no setter.
struct ClassProperty {
    const char* name;
    const char* getter;
    // The argument name that the setter body uses; it is read only when there is a setter.
    const char* parameter;
    // Null makes the property read-only.
    const char* setter;
};

// The volume setter keeps the wanted volume even while muted, and the muted setter assigns volume
// to itself just to run that setter again. With a volume of 80, muting sets the sound to 0 and
// leaves _volume at 80, so unmuting brings 80 back. The percentages of playing time need
// totalTime, which arrives with the metadata. The test for zero loaded bytes keeps
// loadedPercentage from dividing zero by zero before the file starts to arrive.
constexpr ClassProperty kClassProperties[] = {
    {"volume", "return this._volume;", "volume",
     "this._volume = volume; if (this.muted) { this._sound.setVolume(0); } else { this._sound.setVolume(volume); }"},
    {"muted", "return this._muted;", "muted", "this._muted = muted; this.volume = this.volume;"},
    {"playheadTime", "return this._ns.time;", "time", "this.seek(time);"},
    {"playheadPercentage", "return this._ns.time / this.totalTime * 100;", "pct", "this.seekPercentage(pct);"},
    {"bufferTime", "return this._ns.bufferTime;", "time", "this._ns.setBufferTime(time);"},
    {"bufferLength", "return this._ns.bufferLength;", nullptr, nullptr},
    {"bytesLoaded", "return this._ns.bytesLoaded;", nullptr, nullptr},
    {"bytesTotal", "return this._ns.bytesTotal;", nullptr, nullptr},
    {"currentFps", "return this._ns.currentFps;", nullptr, nullptr},
    {"loadedPercentage",
     "if (this._ns.bytesLoaded == 0) { return 0; } return this._ns.bytesLoaded / this._ns.bytesTotal * 100;", nullptr,
     nullptr},
};

// The methods, which drive the NetStream that _load makes and forward its events to the clip.
constexpr const char* kClassMethods = R"(
ExternalFLV.prototype._load = function(url) {
    this.url = url;
    this._nc = new NetConnection();
    this._nc.connect(null);
    this._ns = new NetStream(this._nc);
    this._ns.setBufferTime(1.0);
    this._ns.mc = this;
    this._ns.onMetaData = function(infoObject) {
        this.mc.metadata = infoObject;
        this.mc.cuePoints = infoObject.cuePoints;
        for (var i in this.mc.cuePoints) {
            var cp = this.mc.cuePoints[i];
            if (!(cp.name == "" || cp.name == undefined)) {
                var cparray = cp.type + "Points";
                if (this.mc[cparray] == undefined) {
                    this.mc[cparray] = new Array();
                }
                this.mc[cparray].push(cp);
            }
        }
        this.mc.videoHeight = infoObject.height;
        this.mc.videoWidth = infoObject.width;
        this.mc.totalTime = infoObject.duration;
        this.mc.lastFrameTime = infoObject.lasttimestamp;
        if (this.mc.lastFrameTime == undefined) {
            this.mc.lastFrameTime = this.mc.totalTime;
        }
        this.mc.lastKeyFrameTime = infoObject.lastkeyframetimestamp;
        if (this.mc.lastKeyFrameTime == undefined) {
            this.mc.lastKeyFrameTime = this.mc.lastFrameTime;
        }
        this.mc.onMetadata(infoObject);
    };
    this._ns.onCuePoint = function(infoObject) {
        this.mc.onCuePoint(infoObject);
    };
    this._ns.onStatus = function(infoObject) {
        if (infoObject.code == "NetStream.Play.StreamNotFound") {
            this.mc.onNotFound();
        }
        if (infoObject.code == "NetStream.Play.Start") {
            this.mc.onPlayStart();
        }
        if (infoObject.code == "NetStream.Play.Stop") {
            this.mc.onPlayStop();
        }
        if (infoObject.code == "NetStream.Seek.Notify") {
            this.mc.onSeekDone();
        }
        this.mc.onStatus(infoObject);
    };
    this._video.attachVideo(this._ns);
    this.attachAudio(this._ns);
    this._sound = new Sound(this);
    this._ns["play"](url);
    this.playing = true;
};
ExternalFLV.prototype.load = function(url) {
    this._load(url);
    this._ns.pause(true);
    this.playing = false;
};
ExternalFLV.prototype.play = function(url) {
    if (url != undefined) {
        this._load(url);
    }
    this._ns.pause(false);
    this.playing = true;
};
ExternalFLV.prototype.stop = function() {
    this._ns.pause(true);
    this.playing = false;
    this._ns.seek(0);
};
ExternalFLV.prototype.pause = function() {
    this._ns.pause(true);
    this.playing = false;
};
ExternalFLV.prototype.seek = function(time) {
    if (time >= this.lastFrameTime) {
        this._ns.seek(this.lastFrameTime);
    } else if (time < 0) {
        this._ns.seek(0);
    } else {
        this._ns.seek(time);
    }
};
ExternalFLV.prototype.seekSeconds = ExternalFLV.prototype.seek;
ExternalFLV.prototype.seekPercentage = function(pct) {
    this.seek(pct * this.totalTime / 100);
};
ExternalFLV.prototype.seekToNextNavCuePoint = function(time) {
    if (time == undefined) {
        var time = this._ns.time;
    }
    var best = this.lastKeyFrameTime;
    for (var i in this.cuePoints) {
        var cp = this.cuePoints[i];
        if (cp.type == "navigation" && time < cp.time && cp.time < best) {
            best = cp.time;
        }
    }
    this.seek(best);
};
ExternalFLV.prototype.seekToPrevNavCuePoint = function(time) {
    if (time == undefined) {
        var time = this._ns.time;
    }
    var first = true;
    var best = 0;
    do {
        best = 0;
        for (var i in this.cuePoints) {
            var cp = this.cuePoints[i];
            if (cp.type == "navigation" && cp.time < time && best < cp.time) {
                best = cp.time;
            }
        }
        var again = false;
        if (first) {
            first = false;
            if (!(best < time - this.seekToPrevOffset)) {
                time = best;
                again = true;
            }
        }
    } while (again);
    this.seek(best);
};
ExternalFLV.prototype.close = function() {
    this._ns.close();
};
)";

// Joins the class text in the order in which the player has to run it: the constructor, its new
// prototype, the properties, then the methods. Members put on the prototype before it is replaced
// would be lost.
QString ClassScript()
{
    // Since _global holds the constructor, scripts on each timeline find it. The defaults lie on
    // the prototype, so an instance reads 100 and false until a setter stores a value of its own.
    QString script = uR"(
_global.ExternalFLV = function() {
};
ExternalFLV.prototype = new MovieClip();
ExternalFLV.prototype.seekToPrevOffset = 0.25;
ExternalFLV.prototype._volume = 100;
ExternalFLV.prototype._muted = false;
)"_s;
    for (const ClassProperty& property : kClassProperties) {
        const QString name = QString::fromLatin1(property.name);
        // For "bufferLength" this gives a function __get__bufferLength with the body "return
        // this._ns.bufferLength;".
        script +=
            u"ExternalFLV.prototype.__get__%1 = function() { %2 };\n"_s.arg(name, QString::fromLatin1(property.getter));
        if (property.setter) {
            script += u"ExternalFLV.prototype.__set__%1 = function(%2) { %3 };\n"_s.arg(
                name, QString::fromLatin1(property.parameter), QString::fromLatin1(property.setter));
            // The accessors must already be defined here, because addProperty takes the functions
            // themselves and not their names.
            script += u"ExternalFLV.prototype.addProperty(\"%1\", ExternalFLV.prototype.__get__%1, "
                      u"ExternalFLV.prototype.__set__%1);\n"_s.arg(name);
        } else {
            // A null setter tells the player that assignments to the property have no effect.
            script +=
                u"ExternalFLV.prototype.addProperty(\"%1\", ExternalFLV.prototype.__get__%1, null);\n"_s.arg(name);
        }
    }
    // Property bodies may call methods such as seek that are defined only here, because they look
    // them up when they run.
    return script + QString::fromLatin1(kClassMethods);
}

// The box of the object and both its diagonals, in black hairlines.
int WriteBoxWithDiagonals(CSwf& swf, const CDoubleRect& bounds)
{
    CShapeCore shape;
    CShapeWithStyle& layer = shape.AddShape();
    CDoubleRect box = bounds;
    box.Offset(bounds.GetTopLeft());
    const IntRect rect = box.ToRect();
    const int line = layer.Lines().AddNew(CColor(0, 0, 0, 255));
    layer.AddMoveTo({rect.left, rect.top});
    // One unbroken stroke draws everything. The first four edges go round the box back to the top
    // left; then come the first diagonal, the right side again, the second diagonal and the left
    // side again. Retracing the two sides saves a second move.
    for (const auto& [x, y] :
         {std::pair(rect.right, rect.top), std::pair(rect.right, rect.bottom), std::pair(rect.left, rect.bottom),
          std::pair(rect.left, rect.top), std::pair(rect.right, rect.bottom), std::pair(rect.right, rect.top),
          std::pair(rect.left, rect.bottom), std::pair(rect.left, rect.top)})
        layer.AddEdge({x, y}, {.line = line});
    swf.WriteCharacter(&shape);
    return shape.GetCharacterId();
}

} // namespace

// Writes nothing for a movie below version 6. The class text is built and compiled inside the
// callback, so that work is done only when WriteInitSprite runs it.
void WriteExternalFlvClass(CSwf& swf)
{
    if (swf.GetVersion() < kFirstClassVersion)
        return;
    WriteInitSprite(swf, kClassName, [&] {
        // The token stream works on the source through a pointer, so the source has to be
        // preprocessed first and must outlive the compilation.
        CScriptSource source(ClassScript());
        source.Preprocess(kClassName);
        CScriptTokenStream stream(&source);
        CompileScriptStatements(stream, swf, nullptr);
    });
}

// The cases are tested in order, and each sets placementId before it returns: a drawn box when
// this is no export, a bare linkage for an imported asset, a number with an export name for other
// kinds, and last the real video.
bool CExternalObj::WriteDefinition(CSwf& swf, bool, int)
{
    if (!IsExport(&swf)) {
        // Without a display area or a document there is nothing to draw; the number 0 then goes
        // with a successful result.
        m_placeInfo.placementId = HasDisplayArea() && GetDocObj() ? WriteBoxWithDiagonals(swf, GetBounds()) : 0;
        return true;
    }
    if (IsImportedAsset()) {
        m_placeInfo.placementId = swf.WriteLinkage(swf.NextCharacterId(), this);
        return true;
    }
    if (m_kind != kExternalFlv) {
        m_placeInfo.placementId = swf.NextCharacterId();
        WriteExportLinkage(swf, m_placeInfo.placementId);
        return true;
    }

    // The number is fixed before the tag opens, since it is the first field of the tag.
    const CharacterId written = swf.NextCharacterId();
    swf.BeginTag(TagCode::DefineVideoStream);
    swf.WriteUI16(written);
    // The tag announces no frames: the pictures come at play time from the NetStream that _load
    // attaches.
    swf.WriteUI16(0);
    // The fields have 16 bits while the sizes are plain ints. A width of 70000 is written as 65535
    // instead of wrapping to 4464, and a negative one as 0.
    swf.WriteUI16(std::clamp(m_width, 0, 0xFFFF));
    swf.WriteUI16(std::clamp(m_height, 0, 0xFFFF));
    // Five, two and one bits fill exactly one byte, so the codec field after them starts on a byte
    // boundary.
    swf.WriteBits(0, 5);
    swf.WriteBits(0, 2); // the pictures say whether to deblock
    swf.WriteBits(1, 1); // smoothing
    swf.WriteUI8(0);
    swf.EndTag();
    // This needs the finished tag. An answer other than zero takes the place of the number just
    // written.
    const CharacterId video = swf.FindDuplicateExternal();
    m_placeInfo.placementId = video ? video : written;

    // With neither a script scope nor the automatic script, the bare video is placed and no script
    // fetches the URL.
    if (HasScriptScope(&swf) || m_automaticScript) {
        WriteExternalFlvClass(swf);
        WrapperContent content;
        content.characterId = m_placeInfo.placementId;
        // The video draws from its own origin, so the wrapper moves it to the top left corner of
        // the object's bounds.
        content.matrix = CMatrix3::Translation(GetBounds().GetTopLeft());
        // The method _load attaches the stream to this._video; under another name the pictures
        // would have nowhere to appear.
        content.instanceName = u"_video"_s;
        if (ExposesNativeProperties(swf, *this))
            content.registerClass = [&](int id) { swf.ExportAutoNamed(id, kClassName); };
        // An empty URL leaves the sprite without actions; a script can still call play or load on
        // it with an address.
        content.writeFrames = [&] {
            if (m_url.isEmpty())
                return;
            const ActionBlock actions(swf);
            // A method call takes its operands from the stack in reverse, so the argument goes
            // first, then the argument count, the object and the method name. The result is
            // this.play(url) or this.load(url).
            swf.PushString(m_url);
            swf.PushInteger(1);
            swf.EmitGetVariable(u"this"_s);
            // Both methods start the stream through _load; load then pauses it at once.
            swf.PushString(m_autoPlay ? u"play"_s : u"load"_s);
            swf.ActionCallMethod();
            // The call leaves a return value on the stack, which nothing uses.
            swf.ActionPop();
        };
        WriteWrapperSprite(swf, content);
        // Once registerClass is set it closes this route, so the class name is exported by one of
        // the two ways and not both. The version test matches the one in WriteExternalFlvClass:
        // below it there is no class to link to.
        if (swf.GetVersion() >= kFirstClassVersion && !content.registerClass)
            swf.ExportAutoNamed(m_placeInfo.placementId, kClassName);
    }
    if (swf.GetVersion() >= kFirstLinkageVersion)
        WriteExportLinkage(swf, m_placeInfo.placementId);
    return m_placeInfo.placementId > 0;
}

} // namespace zanvo
