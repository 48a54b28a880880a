#pragma once

// Every kind of statement.
#include "statements/ClipStatements.h"
#include "statements/ContentStatements.h"
#include "statements/ExpressionStatements.h"
#include "statements/FlowStatements.h"
#include "statements/TimelineStatements.h"
#include "statements/UrlStatements.h"
