# Compiles `source` into `target` twice: for the SSE builds' calling forms and for the AVX builds'.
# The source must not use inline functions of other headers, which the linker would merge.
function(compile_for_both_register_widths target source)
  foreach(width Sse Avx)
    add_library(${target}_${width} OBJECT ${source})
    target_link_libraries(${target}_${width} PRIVATE half_rgba_headers)
    target_include_directories(${target}_${width} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${target}_${width} PRIVATE
      -nostdinc++ -fno-exceptions $<IF:$<STREQUAL:${width},Avx>,-mavx,-mno-avx>)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_${width}>)
  endforeach()
endfunction()
