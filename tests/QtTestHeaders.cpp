// The translation unit that owns the precompiled Qt headers of the Qt Test cases of a folder
// (see tests/ui/CMakeLists.txt); it holds nothing of its own.
