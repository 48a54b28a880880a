#pragma once

#include "model/MovieBuilding.h"
#include "support/TestSupport.h"

namespace zanvo {

// A new document with one empty scene. Undo and Open replace objects, so they are looked up at every use.
class DocumentFixture : public testing::Test {
protected:
    DocumentFixture() { document.OnNewDocument(); }

    CDocObj& Movie() { return *document.GetDocObj(); }
    CSceneObj& Scene() { return *Movie().GetCurrentScene(); }
    CContentList& Library() { return Movie().GetLibrary(); }

    CZanvoDoc document;
};

} // namespace zanvo
