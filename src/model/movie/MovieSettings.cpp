/*
 * Loads and saves the groups of movie settings. One Serialize method serves both directions, so
 * the order of its calls is the layout of the file: moving, adding or dropping a call changes how
 * existing data is read. Checks on the values take effect while loading and end it through
 * CArchive::Fail.
 */
#include "model/movie/MovieSettings.h"

#include "platform/Archive.h"

#include <cmath>

namespace zanvo {

namespace {

// Other code divides by these values and sizes buffers with them, so a file must not be able to make them wild.
template <class T>
void Require(const CArchive& ar, T value, T lowest, T highest)
{
    // The test asks for "inside" and negates it, because a NaN fails every comparison: `value <
    // lowest || value > highest` would let it pass.
    if (ar.IsLoading() && !(value >= lowest && value <= highest))
        CArchive::Fail();
}

void SerializeFinite(CArchive& ar, double& value)
{
    ar.Double(value);
    if (ar.IsLoading() && !std::isfinite(value))
        CArchive::Fail();
}

// The fold runs from left to right, so the order of the arguments is the order of the bytes in the
// file.
template <class... Flags>
void SerializeFlags(CArchive& ar, Flags&... flags)
{
    (ar.Byte(flags), ...);
}

} // namespace

void MovieProperties::Serialize(CArchive& ar)
{
    SerializeFinite(ar, size.x);
    SerializeFinite(ar, size.y);
    ar.Double(frameRate);
    // This range also shuts out NaN and the infinities, so the frame rate needs no
    // SerializeFinite.
    Require(ar, frameRate, kMinFrameRate, kMaxFrameRate);
    background.Serialize(ar);
    SerializeFlags(ar, stopAtEnd, aspectLocked);
}

void GridSettings::Serialize(CArchive& ar)
{
    SerializeFinite(ar, spacing.x);
    SerializeFinite(ar, spacing.y);
    SerializeFinite(ar, snapTolerance);
    gridColor.Serialize(ar);
    guideColor.Serialize(ar);
    SerializeFlags(ar, showGrid, showGuides, lockGuides, snapToGrid, snapToGuides, snapToPixels, snapToHandles);
}

void SwfExportSettings::Serialize(CArchive& ar)
{
    ar.Int(version);
    // The lower bound is -1, so that a movie without a chosen version can be loaded again.
    Require(ar, version, kVersionNotChosen, 255);
    SerializeFlags(ar, compress, offsetForMovieClip, removeOffStage, maskOffStage, noStageBorder, exportTextAsText,
                   includeTracing, exposeSwf6Properties, physicsSupport, mouseSupport, sharedMathLibrary,
                   swf4PropertyEmulation);
    ar.Int(preloadMode);
    // The type is spelled out because the int and the enumerators would otherwise deduce different
    // types for T.
    Require<int>(ar, preloadMode, kPreloadDisabled, kPreloadInherited);
    ar.Int(sharedFonts);
    ar.Int(textDefinedAs);
    ar.Int(textEffectsUse);
    SerializeFinite(ar, imageQualityReduction);
    SerializeFinite(ar, imageResolutionReduction);
    SerializeFinite(ar, shapeQualityReduction);
}

void SoundExportSettings::Serialize(CArchive& ar)
{
    ar.Int(compression);
    ar.Int(sampleRateIndex);
    ar.Int(channelsIndex);
    ar.Int(bytesPerSampleIndex);
    ar.Int(adpcmBits);
    // The same limits as in CDocObj::SetSoundSettings, which clamps to 2 to 5 where a file is
    // rejected.
    Require(ar, adpcmBits, kMinAdpcmBits, kMaxAdpcmBits);
    ar.Byte(useLame);
    ar.Int(mp3Format);
}

void RenderedOutputSettings::Serialize(CArchive& ar)
{
    ar.Int(width);
    ar.Int(height);
    SerializeFlags(ar, useMovieSize, lockAspect);
    ar.Int(extraFrames);
}

void GifExportSettings::Serialize(CArchive& ar)
{
    // The shared frame fields come first, in the layout of RenderedOutputSettings, so a change
    // there shifts the GIF and AVI settings too.
    frames.Serialize(ar);
    ar.Word(loopCount);
    ar.Byte(hasLoops);
    ar.Byte(bitsPerPixel);
    Require(ar, bitsPerPixel, 1, kMaxBitsPerPixel);
}

void AviExportSettings::Serialize(CArchive& ar)
{
    frames.Serialize(ar);
    ar.Dword(codec);
    ar.String(codecName);
    ar.Int(quality);
    ar.Int(dataRate);
    ar.Int(keyFrameRate);
}

void HtmlExportSettings::Serialize(CArchive& ar)
{
    ar.Byte(useDefaultTemplate);
    ar.String(templateName);
    ar.Byte(swfNamedLikePage);
    ar.String(swfName);
}

} // namespace zanvo
