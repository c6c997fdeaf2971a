// Precompiled header: the standard library and Qt headers nearly every unit includes.
#pragma once
#ifdef __cplusplus
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#endif
