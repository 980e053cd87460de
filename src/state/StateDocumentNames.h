#pragma once

// Names in the plug-in's state document, the XML that host projects and preset files hold.
// The parameters' own attributes are named by attributeName() in state/ParameterTable.h.
namespace brimlow::stateDocument
{
inline constexpr const char* tag = "TheBrimlow_Preset"; // root tag, compared ignoring case

inline constexpr const char* presetName = "presetName";
inline constexpr const char* majorVersion = "majorVersion";
inline constexpr const char* minorVersion = "minorVersion";
inline constexpr const char* revisionVersion = "revisionVersion";

// Only in host projects, never in preset files. Stored names: they keep the names older versions
// wrote, whatever the members holding these values are called now.
inline constexpr const char* width = "newCurrentWidth";
inline constexpr const char* height = "newCurrentHeight";
inline constexpr const char* hq = "isHQ";
inline constexpr const char* hqFactor = "hqFactor"; // 4, 8 or 16; absent for 2 (older versions ignore it)
inline constexpr const char* presetModified = "presetModified"; // the sound differs from the preset ("*")
inline constexpr const char* projectOnly[] = { width, height, hq, hqFactor, presetModified };
} // namespace brimlow::stateDocument
