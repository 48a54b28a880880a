#pragma once

#include "model/document/ZanvoDoc.h"
#include "model/library/ContentObj.h"
#include "model/symbol/SpriteObj.h"
#include "model/undo/UndoAssets.h"
#include "platform/Clock.h"

namespace zanvo {

template <class T = CSymbolObj>
T* AddNamed(CZanvoObj& parent, const QString& name)
{
    auto object = std::make_unique<T>(&parent);
    object->SetName(name);
    return parent.AppendChild(std::move(object));
}

inline CSpriteObj* AddInstance(CZanvoObj& parent, const QString& symbolName)
{
    return static_cast<CSpriteObj*>(AddNamed<CSpriteObj>(parent, {})->SetLinkName(symbolName));
}

template <class Objects>
QString NamesOf(const Objects& objects)
{
    QStringList names;
    for (const auto& object : objects)
        names << object->GetName();
    return names.join(u' ');
}

// The protection of placed objects is scrambled anew at every store, so the draw is made the same each time.
inline QByteArray SnapshotBytes(CDocObj& movie)
{
    SetRandomSeed(1);
    UndoAssets assets;
    CArchive ar;
    movie.SerializeBody(ar, &assets);
    return ar.Data();
}

inline QByteArray ProjectBytes(CDocObj& movie)
{
    SetRandomSeed(1);
    CArchive ar;
    movie.Serialize(ar);
    return ar.Data();
}

// Plays the part of a picture or a sound: a library item whose bulk is one shared asset.
class CBulkData : public CObject {
public:
    void Serialize(CArchive& ar) override { ar.ByteArray(bytes); }

    QByteArray bytes;
};

class CBulkItem : public CContentObj {
public:
    static CBulkItem* AddTo(CDocObj& movie, const QString& name, qsizetype size)
    {
        [[maybe_unused]] static const bool registered =
            RegisterSerialClass<CBulkData>("CBulkData", 1) && RegisterSerialClass<CBulkItem>("CBulkItem", 1);
        auto* item = AddNamed<CBulkItem>(movie.GetLibrary(), name);
        item->data = std::make_shared<CBulkData>();
        item->data->bytes.fill('x', size);
        return item;
    }

    using CContentObj::CContentObj;
    LibraryKind GetLibraryKind() const override { return LibraryKind::Image; }
    void Serialize(CArchive& ar) override
    {
        CContentObj::Serialize(ar);
        SerializeSharedAsset(ar, data);
    }

    CSmartHandle<CBulkData> data;
};

} // namespace zanvo
