#pragma once

#include "model/ZanvoObj.h"
#include "script/ScriptHost.h"

namespace zanvo {

// Base of the library items that are not symbols.
class CContentObj : public CZanvoObj {
public:
    using CZanvoObj::CZanvoObj;

    void ResetToDefaults(bool full);
    void Serialize(CArchive& ar) override;
    bool IsContainer() const override { return false; }

    // The file that the item was made from, for the kinds that have one.
    virtual QString GetSourcePath() const { return {}; }
    virtual void SetSourcePath(const QString&) {}
    virtual bool LoadFromFile(const QString& /*path*/, quint32 /*attributeWord*/) { return false; }

    // The item's sound, for a script of `user` to play and for a statement to refer to. Null without one.
    virtual std::unique_ptr<ScriptSound> MakeScriptSound(CSymbolObj* /*user*/) { return nullptr; }
    virtual CSmartHandle<CMediaCore> GetSoundHandle() const { return {}; }

    quint32 GetAttributeWord() const { return m_attributeWord; }
    void SetAttributeWord(quint32 word) { m_attributeWord = word; }

protected:
    bool AcceptsChild(const CZanvoObj&) const override { return false; }

    // The file path that records of versions 2 and 3 keep; older sounds take their source name from it.
    const QString& GetRecordedPath() const { return m_recordedPath; }

private:
    quint32 m_attributeWord = 0;
    QString m_recordedPath;
};

} // namespace zanvo
