/*
 * Generates the linkage accessors of library items whose linkage attributes live in a shared
 * asset. One use of the macro for all attributes stands for fourteen bodies, a getter and a setter
 * for each of seven. Without an asset a getter answers its fallback and a setter does nothing. The
 * macros only define the accessors, so the class has to declare them itself.
 */
#pragma once

#include <type_traits>

// Defines a library item's getter and setter of one linkage attribute by handing them on to the shared asset that
// `target` yields, through a counted copy of its handle.
#define ZANVO_FORWARD_LINKAGE(Class, target, Type, Name, fallback)                                                     \
    Type Class::Get##Name() const                                                                                      \
    {                                                                                                                  \
        const auto asset = target;                                                                                     \
        return asset ? asset->Get##Name() : fallback;                                                                  \
    }                                                                                                                  \
    void Class::Set##Name(std::conditional_t<std::is_same_v<Type, QString>, const QString&, Type> value)               \
    {                                                                                                                  \
        if (const auto asset = target)                                                                                 \
            asset->Set##Name(value);                                                                                   \
    }

// The declarations in the class must match: QString setters take a const reference, bool and int
// setters a value. The target expression is pasted into member functions and evaluated once per
// call, so it may name members of the class. Without an asset an item reads as not exported, with
// export frame 1 and empty texts.
#define ZANVO_FORWARD_ALL_LINKAGE(Class, target)                                                                       \
    ZANVO_FORWARD_LINKAGE(Class, target, bool, LinkageExport, false)                                                   \
    ZANVO_FORWARD_LINKAGE(Class, target, QString, LinkageIdentifier, QString())                                        \
    ZANVO_FORWARD_LINKAGE(Class, target, int, LinkageExportFrame, 1)                                                   \
    ZANVO_FORWARD_LINKAGE(Class, target, QString, LinkageClassName, QString())                                         \
    ZANVO_FORWARD_LINKAGE(Class, target, bool, LinkageImport, false)                                                   \
    ZANVO_FORWARD_LINKAGE(Class, target, QString, LinkageUrl, QString())                                               \
    ZANVO_FORWARD_LINKAGE(Class, target, QString, LinkageImportName, QString())
