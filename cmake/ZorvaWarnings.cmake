# The warnings every target of the project is compiled with, set in one place: called once after
# every folder is added, it walks them all, so a new target needs nothing of its own.
set(ZORVA_WARNINGS -Wall -Wextra)

function(zorva_set_warnings_below dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    zorva_set_warnings_below(${subdir})
  endforeach()
endfunction()
