#include "app/Core.h"
