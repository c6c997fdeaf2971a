#include "platform/vb.h"
