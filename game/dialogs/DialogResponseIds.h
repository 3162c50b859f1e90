// The answers with a fixed meaning live with the dispatcher's interface, below the toolkit.
#pragma once
#include "libs/genericlib/DialogResponseIds.h"
