#pragma once

#include "statements/events/EventObj.h"

namespace zanvo {

// The event handlers that a placed object's script defines, in the order of the text. Inserting, removing or moving
// one queues the matching change of the text; a removed event keeps its own text and can join another list.
class CEventList : public CZanvoObjWithChildren<CEventObj> {
public:
    using CZanvoObjWithChildren::CZanvoObjWithChildren;

    void Serialize(CArchive& ar) override;
    bool AcceptsEvents() const override { return true; }
    // Becomes the given list. An event that meets one of its own class takes over the content and stays the object.
    void MergeFrom(std::vector<std::unique_ptr<CEventObj>> events);

protected:
    void OnChildInserted(CZanvoObj& event) override;
    void OnChildRemoved(CZanvoObj& event) override;
    void OnChildrenChanged() override;

private:
    // Null while changes of the list are not to reach the text.
    CSymbolObj* GetScriptOwner() const;

    bool m_merging = false;
};

} // namespace zanvo
