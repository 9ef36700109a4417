# Additional clean files
cmake_minimum_required(VERSION 3.16)

if("${CONFIG}" STREQUAL "" OR "${CONFIG}" STREQUAL "RelWithDebInfo")
  file(REMOVE_RECURSE
  "CMakeFiles/orvalis_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/orvalis_autogen.dir/ParseCache.txt"
  "CMakeFiles/orvalis_core_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/orvalis_core_autogen.dir/ParseCache.txt"
  "CMakeFiles/orvalis_ui_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/orvalis_ui_autogen.dir/ParseCache.txt"
  "fuzz/CMakeFiles/fuzz_evaluator_autogen.dir/AutogenUsed.txt"
  "fuzz/CMakeFiles/fuzz_evaluator_autogen.dir/ParseCache.txt"
  "fuzz/CMakeFiles/fuzz_normalize_autogen.dir/AutogenUsed.txt"
  "fuzz/CMakeFiles/fuzz_normalize_autogen.dir/ParseCache.txt"
  "fuzz/CMakeFiles/fuzz_replace_autogen.dir/AutogenUsed.txt"
  "fuzz/CMakeFiles/fuzz_replace_autogen.dir/ParseCache.txt"
  "fuzz/CMakeFiles/fuzz_rtf_autogen.dir/AutogenUsed.txt"
  "fuzz/CMakeFiles/fuzz_rtf_autogen.dir/ParseCache.txt"
  "fuzz/fuzz_evaluator_autogen"
  "fuzz/fuzz_normalize_autogen"
  "fuzz/fuzz_replace_autogen"
  "fuzz/fuzz_rtf_autogen"
  "orvalis_autogen"
  "orvalis_core_autogen"
  "orvalis_ui_autogen"
  )
endif()
