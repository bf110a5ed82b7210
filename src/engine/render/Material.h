#pragma once
// How a sprite's pixels are produced: its texture or shape tinted by its colour (Default), or its
// silhouette filled with the tint colour alone (Flash), used for white flashes over a sprite.
#include "engine/core/Fields.h"

namespace engine {

enum class Material : std::int32_t { Default = 0, Flash = 1 };

const EnumInfo& DescribeEnum(Material);

}  // namespace engine
