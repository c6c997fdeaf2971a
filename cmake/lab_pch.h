// Precompiled header: the standard library headers nearly every unit includes. Each set of Qt
// modules gets a header of its own that adds their umbrella headers (lab_pch_holder in
// LabTargets.cmake).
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
#endif
