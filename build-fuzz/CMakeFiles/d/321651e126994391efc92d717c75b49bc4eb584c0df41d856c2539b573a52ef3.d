fuzz/fuzz_normalize_autogen/timestamp: \
  /work/wt-valuetable/fuzz/CMakeLists.txt \
  /work/wt-valuetable/fuzz/fuzz_normalize.cpp \
  /usr/bin/cmake
