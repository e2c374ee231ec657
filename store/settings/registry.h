#pragma once
// The registry stand-in: a file-backed key store of our own, one file per hive in the
// registry folder. Key paths ("Software\Tavlund Informatik\...", levels separated by "\")
// and value names match case-insensitively; values are typed. Every call reads the store
// afresh, and every change is written whole and atomically under a lock, so the next read in
// any process sees it and concurrent writers never lose each other's values.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/util/exception.h"

namespace lyro {

// Raised for every registry failure: a value of another type than asked for, a write that
// fails. A store's file that can be read but not as a store (cut, other bytes, a folder in its
// place) raises nothing: it is kept beside, dated, told once through the notifier, and what can
// be read of it is the store. Nor does one that cannot be read at all (no access, a read fault):
// it is told once, read as empty (the defaults), and the writes leave it as it is.
LYRO_DECLARE_EXCEPTION(ERegistryException, Exception);
// A write the disk refused (full, no access, a file where the folder should be): the
// input-output code of its cause (store/util/iocode.h), so the user is told why.
class ERegistryWriteError : public ERegistryException {
  public:
    LYRO_EXCEPTION_CONSTRUCTOR ERegistryWriteError(std::string message, int code)
        : ERegistryException(std::move(message)), code_(code) {}
    int ErrorCode() const noexcept { return code_; }
    const char* ClassName() const noexcept override { return "ERegistryWriteError"; }

  private:
    int code_;
};

enum class RegHive { CurrentUser, LocalMachine };

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct RegValue {
    TRegDataType Type = TRegDataType::rdUnknown;
    std::string Data;         // text (UTF-8) of a string, the bytes of a binary value
    std::int32_t Number = 0;  // an integer value
};

// The contents of a value read, by the type asked for; a value of another type raises
// ERegistryException naming `name`. A string reads a string or an expandable string; a
// Boolean reads an integer (not 0 is true); a date reads an 8-byte binary value holding the
// OLE date.
std::string RegValueAsString(const RegValue& value, const std::string& name);
std::int32_t RegValueAsInteger(const RegValue& value, const std::string& name);
bool RegValueAsBool(const RegValue& value, const std::string& name);
double RegValueAsDate(const RegValue& value, const std::string& name);
std::string RegValueAsBinary(const RegValue& value, const std::string& name);

// The store's folder: $XDG_CONFIG_HOME/tavlund/registry (default ~/.config/tavlund/registry).
std::string RegistryFolder();
// Why the store refused a write (the input-output code of an ERegistryWriteError), as a Danish
// clause to follow "fordi": a file where the store's folder or a folder above it should be is
// named as that file ("/home/jens/.config er en fil og ikke en mappe"), any other cause as
// IoCodeText tells it.
std::string RegistryWriteFailureCause(int code);

// One registry object: a hive and at most one open key. Key arguments beginning with "\"
// are absolute; others are taken below the open key, or below the hive when none is open.
class TRegistry {
  public:
    explicit TRegistry(RegHive hive = RegHive::CurrentUser);

    RegHive RootKey() const { return hive_; }
    void SetRootKey(RegHive hive);
    // Path of the open key as it was asked for, without leading "\"; empty when none is open.
    const std::string& CurrentPath() const { return currentPath_; }

    // Opens a key for reading and writing; with canCreate the missing levels are created.
    // False when the key is missing (and not created) or cannot be created; in the latter case
    // LastWriteError() gives the input-output code of the cause.
    bool OpenKey(const std::string& key, bool canCreate);
    int LastWriteError() const { return lastWriteError_; }
    // Opens an existing key for reading only.
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();

    bool KeyExists(const std::string& key) const;
    // The value name of key, from one read of the hive; nullopt when the key or the value is
    // missing. The open key stays as it is.
    std::optional<RegValue> ValueOf(const std::string& key, const std::string& name) const;
    // Deletes a key with all its subkeys; false when it does not exist or is the hive itself.
    bool DeleteKey(const std::string& key);

    // Values of the open key.
    bool ValueExists(const std::string& name) const;
    bool DeleteValue(const std::string& name);
    bool HasSubKeys() const;
    // Names of the open key's subkeys (sorted by the Danish rules) and values.
    std::vector<std::string> GetKeyNames() const;
    std::vector<std::string> GetValueNames() const;
    // rdUnknown when the value does not exist.
    TRegDataType GetDataType(const std::string& name) const;
    // The value, or nullopt when the key is not open or holds no such value.
    std::optional<RegValue> GetValue(const std::string& name) const;

    // Reading a missing value or one of another type raises ERegistryException (see the
    // RegValueAs functions above).
    std::string ReadString(const std::string& name) const;
    std::int32_t ReadInteger(const std::string& name) const;
    bool ReadBool(const std::string& name) const;
    double ReadDate(const std::string& name) const;
    std::string ReadBinaryData(const std::string& name) const;

    // Writing needs a key opened with OpenKey; a failing write raises ERegistryException.
    void WriteString(const std::string& name, const std::string& value);
    void WriteExpandString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, std::int32_t value);
    void WriteBool(const std::string& name, bool value);  // 1 or 0
    void WriteDate(const std::string& name, double value);
    void WriteBinaryData(const std::string& name, const std::string& bytes);

  private:
    std::vector<std::string> FullPath(const std::string& key) const;
    void WriteValue(const std::string& name, RegValue value);

    RegHive hive_;
    std::string folder_;
    bool open_ = false;
    bool writable_ = false;
    std::vector<std::string> parts_;
    std::string currentPath_;
    int lastWriteError_ = 0;
};

}  // namespace lyro
