# ombrel_expose_folder(TARGET FOLDER...)
# Gives TARGET, and whatever links it, the source FOLDERs and nothing else of the tree.
# Each folder is linked into ${CMAKE_BINARY_DIR}/include/<target>/<folder>, and that
# directory becomes the target's include directory (INTERFACE for a header-only
# library, PUBLIC otherwise). Includes keep their root-relative form
# (#include "receiver/WaitObserver.h"), but a target sees only the folders of the
# libraries it links: a missing link fails the build instead of building quietly.
function(ombrel_expose_folder target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(folder ${ARGN})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "ombrel_expose_folder(${target}): no folder ${folder}")
    endif()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
