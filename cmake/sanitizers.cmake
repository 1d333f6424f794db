# The native build of the portable modules runs under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang or GCC); any undefined behaviour ends the test that met it.
if(VELLICOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
