#pragma once
// The AES-128 page codec of the map databases, in the published scheme of
// the format: a 16-byte key derived from the password (padded to 32 bytes
// with the PDF padding, an RC4 owner key over 20 rounds, MD5 iterated 50
// times); each page enciphered with AES-128-CBC without padding, its key
// MD5(key, LE32(page number), "sAlT") and its IV the MD5 of four words of a
// Park-Miller sequence seeded with the page number. Page 1 keeps bytes
// 16-23 (page size and format bytes) in the clear so that the page size is
// readable before deciphering; their enciphered form is kept at bytes 8-15,
// and deciphering checks the two against each other.
//
// open() reaches a database through a SQLite VFS of ours that deciphers the
// main file's pages as they are read and enciphers them as they are written;
// journals stay plain, so callers keep the journal in memory (open() sets
// journal_mode MEMORY).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace sqlc {

class PageCodec {
public:
    explicit PageCodec(std::string_view password);

    const std::array<std::uint8_t, 16>& key() const { return key_; }

    // In place; pageSize a multiple of 16 (512 ... 65536). False when OpenSSL fails.
    bool encipherPage(std::uint32_t pageNumber, std::uint8_t* data, std::size_t pageSize) const;
    // False also when page 1's clear bytes do not match what they decipher
    // to (a wrong key): the page is then left as deciphered, not a database.
    bool decipherPage(std::uint32_t pageNumber, std::uint8_t* data, std::size_t pageSize) const;

private:
    bool aes(bool encipher, std::uint32_t pageNumber, std::uint8_t* data, std::size_t length) const;
    std::array<std::uint8_t, 16> key_{};
};

// sqlite3_open_v2 on path through the codec with the password (flags as
// there; without SQLITE_OPEN_CREATE a missing file fails). On success the
// journal is kept in memory. Returns SQLite's result code; *db is set even
// on failure, as sqlite3_open_v2 does, and the caller closes it.
int open(const std::string& path, std::string_view password, int flags, sqlite3** db);

// Enciphers a plain database file page by page into out (written beside it
// and renamed). False, with a reason, when the file is not a database.
bool encipherFile(const std::string& plainPath, const std::string& outPath, std::string_view password,
                  std::string* error = nullptr);
// The reverse, for checks; false on a wrong password too.
bool decipherFile(const std::string& cipheredPath, const std::string& outPath, std::string_view password,
                  std::string* error = nullptr);

}  // namespace sqlc
