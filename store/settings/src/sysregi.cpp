/*
 * Carries out single registry operations so that callers need no registry object and a failure
 * names a routine. Each operation gets a fresh TRegistry from CreateRegDB, so no open key or hive
 * choice carries over to the next. Writes pass through WriteWith, which has OpenForWrite open or
 * create the key before the value is written. Reads pass through ValueFor, after which the reading
 * routine converts the value or returns its default.
 */
#include "store/settings/sysregi.h"

#include <exception>

namespace lyro {
namespace {

// Whatever the type of the caught exception, only its text goes on, in a plain ERegistryException.
// Being noreturn, this lets a caller end in a catch block without a return statement.
[[noreturn]] void Reraise(const char* prefix, const std::exception& e) {
    throw ERegistryException(std::string(prefix) + e.what());
}

// Opens the key for writing; raises "<routine>: "Registry" not assigned." when it cannot, as
// ERegistryWriteError with the cause's code when the disk refused to make it.
std::unique_ptr<TRegistry> OpenForWrite(const char* routine, std::uint8_t root,
                                        const std::string& key) {
    // Declared outside the try because the failure path below still asks it for the write error.
    // It is not null there: when CreateRegDB throws, Reraise leaves the function.
    std::unique_ptr<TRegistry> reg;
    try {
        reg = CreateRegDB(root);
        if (reg->OpenKey(key, true)) return reg;
    } catch (const std::exception& e) {
        Reraise("SysRegi.GetRegDB: ", e);
    }
    const std::string text = std::string(routine) + ": \"Registry\" not assigned.";
    if (reg->LastWriteError() != 0) throw ERegistryWriteError(text, reg->LastWriteError());
    throw ERegistryException(text);
}

// Writes through the open key; a failing write raises with the routine's name in front.
template <typename Write>
void WriteWith(const char* routine, std::uint8_t root, const std::string& key, Write write) {
    // Opened outside the try, so that an opening failure, which already has its prefix, does not
    // get the routine's name a second time.
    std::unique_ptr<TRegistry> reg = OpenForWrite(routine, root, key);
    try {
        write(*reg);
    } catch (const ERegistryWriteError& e) {
        // This handler has to stand before the general one, which would drop the error code.
        throw ERegistryWriteError(std::string(routine) + ": " + e.Message(), e.ErrorCode());
    } catch (const std::exception& e) {
        // The temporary string lives until the call ends and Reraise copies it before throwing, so
        // the pointer stays valid.
        Reraise((std::string(routine) + ": ").c_str(), e);
    }
}

// The value from one read of the registry, or nullopt when the key or the value is missing; a
// failure raises with the routine's prefix in front.
std::optional<RegValue> ValueFor(std::uint8_t root, const std::string& key,
                                 const std::string& valueName, const char* prefix) {
    try {
        return CreateRegDB(root)->ValueOf(key, valueName);
    } catch (const std::exception& e) {
        Reraise(prefix, e);
    }
}

}  // namespace

// Adds no prefix to an exception, so the routines here call it inside their own try.
std::unique_ptr<TRegistry> CreateRegDB(std::uint8_t Root) {
    auto reg = std::make_unique<TRegistry>();
    if (Root == 0)
        reg->SetRootKey(RegHive::CurrentUser);
    else if (Root == 1)
        reg->SetRootKey(RegHive::LocalMachine);
    return reg;
}

std::unique_ptr<TRegistry> GetRegDB(std::uint8_t Root, const std::string& Key,
                                    const std::string& ValueName, int Mode) {
    try {
        std::unique_ptr<TRegistry> reg = CreateRegDB(Root);
        if (Mode == 0) {
            // ValueName plays no part in this mode.
            if (reg->OpenKey(Key, true)) return reg;
        } else if (Mode == 1) {
            // The tests run from left to right and stop at the first that fails: the key must be
            // open before ValueExists can look in it.
            if (reg->KeyExists(Key) && reg->OpenKeyReadOnly(Key) && reg->ValueExists(ValueName))
                return reg;
        }
        // A key that does not open, a missing value and an unknown mode end here, so callers must
        // test for null as well as expect exceptions.
        return nullptr;
    } catch (const std::exception& e) {
        Reraise("SysRegi.GetRegDB: ", e);
    }
}

bool RegDBKeyExists(std::uint8_t Root, const std::string& Key) {
    try {
        return CreateRegDB(Root)->KeyExists(Key);
    } catch (const std::exception& e) {
        Reraise("SysRegi.RegDBKeyExists: ", e);
    }
}

bool RegDBValueExists(std::uint8_t Root, const std::string& Key, const std::string& ValueName) {
    try {
        std::unique_ptr<TRegistry> reg = CreateRegDB(Root);
        return reg->KeyExists(Key) && reg->OpenKeyReadOnly(Key) && reg->ValueExists(ValueName);
    } catch (const std::exception& e) {
        Reraise("SysRegi.RegDBValueExists: ", e);
    }
}

std::optional<RegValue> RegDBValue(std::uint8_t Root, const std::string& Key,
                                   const std::string& ValueName) {
    return ValueFor(Root, Key, ValueName, "SysRegi.RegDBValueExists: ");
}

bool DeleteRegDBKey(std::uint8_t Root, const std::string& Key) {
    try {
        std::unique_ptr<TRegistry> reg = CreateRegDB(Root);
        // The false argument keeps a missing key from being created just to be deleted.
        if (!reg->KeyExists(Key) || !reg->OpenKey(Key, false)) return false;
        // DeleteKey takes the path again, so the open key is not needed for it and is let go
        // before the removal.
        reg->CloseKey();
        return reg->DeleteKey(Key);
    } catch (const std::exception& e) {
        Reraise("SysRegi.RegDBKeyExists: ", e);
    }
}

bool DeleteRegDBValue(std::uint8_t Root, const std::string& Key, const std::string& ValueName) {
    try {
        std::unique_ptr<TRegistry> reg = CreateRegDB(Root);
        if (!reg->KeyExists(Key) || !reg->OpenKey(Key, false)) return false;
        // Works on the key opened above, which therefore stays open here.
        return reg->DeleteValue(ValueName);
    } catch (const std::exception& e) {
        Reraise("SysRegi.RegDBKeyExists: ", e);
    }
}

void WriteBoolToRegDB(std::uint8_t Root, const std::string& Key, const std::string& ValueName,
                      bool Value) {
    // The lambda may capture by reference because WriteWith runs it before returning.
    WriteWith("SysRegi.WriteBoolToRegDB", Root, Key,
              [&](TRegistry& reg) { reg.WriteBool(ValueName, Value); });
}

void WriteIntToRegDB(std::uint8_t Root, const std::string& Key, const std::string& ValueName,
                     std::int32_t Value) {
    WriteWith("SysRegi.WriteIntToRegDB", Root, Key,
              [&](TRegistry& reg) { reg.WriteInteger(ValueName, Value); });
}

void WriteStrToRegDB(std::uint8_t Root, const std::string& Key, const std::string& ValueName,
                     const std::string& Value) {
    WriteWith("SysRegi.WriteStrToRegDB", Root, Key,
              [&](TRegistry& reg) { reg.WriteString(ValueName, Value); });
}

void WriteDateToRegDB(std::uint8_t Root, const std::string& Key, const std::string& ValueName,
                      double Value) {
    WriteWith("SysRegi.WriteDateToRegDB", Root, Key,
              [&](TRegistry& reg) { reg.WriteDate(ValueName, Value); });
}

bool ReadBoolFromRegDB(std::uint8_t Root, const std::string& Key, const std::string& ValueName,
                       bool Default) {
    const std::optional<RegValue> v = ValueFor(Root, Key, ValueName, "SysRegi.GetRegDB: ");
    // The conversion runs after ValueFor has returned, so a value of the wrong type raises without
    // the prefix given above. The same holds for the other readers below.
    return v ? RegValueAsBool(*v, ValueName) : Default;
}

std::int32_t ReadIntFromRegDB(std::uint8_t Root, const std::string& Key,
                              const std::string& ValueName, std::int32_t Default) {
    const std::optional<RegValue> v = ValueFor(Root, Key, ValueName, "SysRegi.GetRegDB: ");
    return v ? RegValueAsInteger(*v, ValueName) : Default;
}

std::string ReadStrFromRegDB(std::uint8_t Root, const std::string& Key,
                             const std::string& ValueName, const std::string& Default) {
    const std::optional<RegValue> v = ValueFor(Root, Key, ValueName, "SysRegi.GetRegDB: ");
    return v ? RegValueAsString(*v, ValueName) : Default;
}

double ReadDateFromRegDB(std::uint8_t Root, const std::string& Key, const std::string& ValueName,
                         double Default) {
    const std::optional<RegValue> v = ValueFor(Root, Key, ValueName, "SysRegi.GetRegDB: ");
    return v ? RegValueAsDate(*v, ValueName) : Default;
}

}  // namespace lyro
