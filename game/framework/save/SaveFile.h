#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/Bytes.h"

namespace Vantu::IO
{

class CryptoUtility;

/// The save file on disk: the bytes "EN" and the ciphertext of a UTF-8 JSON text, replaced through
/// a TEMP and an ALT side file so that a crash at any moment leaves a state the next read
/// recovers from. A file without the header is read as plain text. Main thread only.
class SaveFile
{
public:
    static constexpr std::string_view TEMP_MARKER = ".TEMP.";
    static constexpr std::string_view ALT_MARKER = ".ALT.";
    /// Marks copies of files that could not be read; the side-file clean-up never touches them.
    static constexpr std::string_view UNREADABLE_MARKER = ".unreadable.";
    static constexpr std::string_view PLACEHOLDER = "{}";
    /// Copies kept aside are deleted once older than this (at the next keep-aside).
    static constexpr std::chrono::hours KEPT_ASIDE_LIFETIME{24 * 30};

    /// What ReadAllText made of the file.
    enum class ReadOutcome
    {
        /// The text was read, or there was no content to read (missing, empty or kept aside).
        Read,
        /// Something is at the path but it cannot be read (not a regular file, an I/O error).
        ReadError,
        /// The content cannot be decoded and could not be kept aside: writing over it would lose it.
        NotKeptAside,
    };

    /// Encrypts `text` and puts it in place of `fileName`, which must exist (see EnsureFile):
    /// TEMP file written and flushed, file moved to ALT, TEMP moved to the file, ALT deleted,
    /// folder flushed. `timestamp` (UTC seconds) names the side files. Never throws; empty text
    /// writes nothing. Every failure is logged as a forced error, or, when error is given, put
    /// there for the caller to report; answers whether the new content is in place.
    /// Asked before each step that changes the disk (its name: "write TEMP", "move file to ALT", "move
    /// TEMP to file", "delete ALT"); false stops the write there, as a killed process would.
    using StepHook = std::function<bool(std::string_view step)>;

    static bool WriteAllText(const std::filesystem::path& fileName, std::string_view text, const CryptoUtility& crypto,
                             std::int64_t timestamp, std::string* error = nullptr, const StepHook& beforeStep = {});

    /// Completes or cleans up an interrupted write in the file's folder, then reads and decrypts
    /// the file. Answers "" on any failure; a file that has content but cannot be decoded is first
    /// copied aside (KeepAside), and left as it is. A missing or kept-aside file is then made to exist
    /// (EnsureFile); after a read error or a failed keep-aside nothing is written. `outcome`, when
    /// given, tells which (a caller must not write over the file unless it is Read).
    static std::string ReadAllText(const std::filesystem::path& fileName, const CryptoUtility& crypto,
                                   ReadOutcome* outcome = nullptr);

    /// The decoded text of the file when it is a regular file whose content decodes and is a JSON
    /// object; nothing else. No side effect, nothing logged.
    static std::optional<std::string> ReadBack(const std::filesystem::path& fileName, const CryptoUtility& crypto);

    /// Creates the file's folder and a placeholder "{}" file when missing; failures are logged as
    /// forced errors, or put in error when given, and leave no partial placeholder. Answers whether
    /// the file exists afterwards.
    static bool EnsureFile(const std::filesystem::path& fileName, std::string* error = nullptr);

    /// Copies the file to the first free "<name>.unreadable.<n>" beside it (n from 1) and logs the
    /// copy as an error, so that replacing an unreadable file never destroys the player's data.
    /// Copies last written more than KEPT_ASIDE_LIFETIME before `now` are deleted first. Answers
    /// whether the copy was made (a failure is logged and leaves no partial copy).
    static bool KeepAside(const std::filesystem::path& fileName,
                          std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

    /// The file's content as text: decrypted when it begins with "EN", else taken as it is.
    /// Nothing when decryption fails or the result is not valid UTF-8. Warning: a wrong key can
    /// still give valid UTF-8 (rarely); parsing is the last check.
    static std::optional<std::string> DecodeBytes(engine::ByteSpan bytes, const CryptoUtility& crypto);

    /// Puts the file back in place from its side files when it is missing (a write interrupted
    /// between its two moves), then deletes the file's side files once it exists. A side file is
    /// promoted only when it reads back (see ReadBack), the newest TEMP before the newest ALT; when
    /// none does, the TEMP (with an ALT beside it) or the ALT is put back as before, to be kept
    /// aside by the read. Side files are never deleted while the file itself does not read back
    /// and one of them does.
    static void RecoverSideFiles(const std::filesystem::path& fileName, const CryptoUtility& crypto);

    /// "<name>.TEMP.<timestamp>.txt" beside the file.
    static std::filesystem::path TempFileName(const std::filesystem::path& fileName, std::int64_t timestamp);
    /// "<name>.ALT.<timestamp>.txt" beside the file.
    static std::filesystem::path AltFileName(const std::filesystem::path& fileName, std::int64_t timestamp);
    /// The second-to-last dot-separated part of a side file's name as a number; nothing when it
    /// does not parse.
    static std::optional<std::int64_t> ParseTimestamp(std::string_view sideFileName);
};

} // namespace Vantu::IO
