// The shared library's binary interface as a host's loader sees it: the dynamic symbol table of
// libKVRInterpreter.so defines the seven functions of the header and nothing else, so that no
// internal or standard-library symbol of ours can bind to (or be replaced by) one of the host's.

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<char> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names of the symbols the file defines for others: every defined, non-local entry of .dynsym.
std::set<std::string> DefinedDynamicSymbols(const std::vector<char>& file)
{
    std::set<std::string> names;
    if (file.size() < sizeof(Elf64_Ehdr))
        return names;
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return names;
    for (int i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        std::memcpy(&section, file.data() + header.e_shoff + i * sizeof(Elf64_Shdr), sizeof section);
        if (section.sh_type != SHT_DYNSYM)
            continue;
        Elf64_Shdr strings;
        std::memcpy(&strings, file.data() + header.e_shoff + section.sh_link * sizeof(Elf64_Shdr), sizeof strings);
        for (size_t n = 1; n < section.sh_size / sizeof(Elf64_Sym); ++n) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, file.data() + section.sh_offset + n * sizeof(Elf64_Sym), sizeof symbol);
            if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_BIND(symbol.st_info) == STB_LOCAL)
                continue;
            names.insert(file.data() + strings.sh_offset + symbol.st_name);
        }
    }
    return names;
}

} // namespace

TEST(AuditLibraryInterface, OnlyTheSevenFunctionsAreExported)
{
    const std::vector<char> file = ReadFile(KVR_LIBRARY_PATH);
    ASSERT_FALSE(file.empty()) << KVR_LIBRARY_PATH;
    const std::set<std::string> expected{"fnKVRInterpreterInit", "fnKVRInterpreter", "fnKVREvaluator",
                                         "fnKVRBreakpoint",      "fnKVRWatch",       "fnKVRXFreeParams",
                                         "fnKVRXFreeTermParams"};
    const std::set<std::string> defined = DefinedDynamicSymbols(file);
    std::vector<std::string> extra;
    std::set_difference(defined.begin(), defined.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    EXPECT_EQ(defined.size() - extra.size(), expected.size());
    std::string list;
    for (const std::string& name : extra)
        list += name + '\n';
    EXPECT_TRUE(extra.empty()) << "also exported:\n" << list;
}
