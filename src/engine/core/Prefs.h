#pragma once
// Typed key-value preferences ("CurLevel", sound on/off, ...), kept in memory and written to
// "prefs.json" in the persistent data folder by Save (also on pause and shutdown).
// A key holds one type at a time; reading it as another type answers the default.
// Safe to call from any thread.
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // Keys and values are UTF-8; a key or value that is not valid UTF-8 is refused with an error.
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store when it changed since the last save. False (and an error line) when the
    // file could not be written; the changes stay in memory for the next try.
    static bool Save();

    // Reads the file now instead of on first use; does nothing once loaded.
    static void Load();
    // Drops unsaved changes and reads the file again.
    static void Reload();
    // Forgets the store without saving; the next use loads from the current persistent folder.
    static void ResetForTests();

    // The file of the loaded store, or where it will be loaded from.
    static std::string filePath();
};

}  // namespace engine
