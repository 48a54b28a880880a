#pragma once

#include "player/script/ScriptDialect.h"

namespace zanvo {

// The built-in action set, by topic.
void AddStackActions(ScriptDialect& dialect);
void AddNumberActions(ScriptDialect& dialect);
void AddTextActions(ScriptDialect& dialect);
void AddVariableActions(ScriptDialect& dialect);
void AddCallActions(ScriptDialect& dialect);
void AddMovieActions(ScriptDialect& dialect);
void AddUrlActions(ScriptDialect& dialect);

struct UrlRequest;
// Makes the request's target absolute, adds the variables of the sender as its method asks, and queues it.
void QueueUrlRequest(ScriptEngine& engine, PlacedObject* sender, UrlRequest request);

} // namespace zanvo
