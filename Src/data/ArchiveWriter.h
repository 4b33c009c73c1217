// Our packer for the data archive: members by name into the image that the archive
// reader reads (see data/Files.h).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Builds the archive image: the entry count, the directory sorted without regard to
// case with offsets rising, each member's bytes, and an end entry whose offset is the
// end of the data. Refuses (false, *error says why) a name that is empty, over 12
// characters or holds a byte outside '!'..'}' or a separator, two names differing only in
// case, and an image past 4 GB.
bool BuildArchiveImage(const std::map<std::string, std::vector<uint8_t>>& members,
                       std::vector<uint8_t>& image, std::string* error = nullptr);

// Builds the image and writes it to a game path through a temporary file and a rename.
bool WriteArchiveFile(const char* path, const std::map<std::string, std::vector<uint8_t>>& members,
                      std::string* error = nullptr);
