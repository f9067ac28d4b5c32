# Copies what the emulator needs at run time (scripts, WebAssembly, licences;
# no source maps) from the npm package FROM into the folder TO.
file(GLOB files ${FROM}/*.js ${FROM}/*.wasm ${FROM}/LICENSE*)
if(NOT files)
  message(FATAL_ERROR "The SWF emulator package in ${FROM} is empty")
endif()
file(MAKE_DIRECTORY ${TO})
file(COPY ${files} DESTINATION ${TO})
