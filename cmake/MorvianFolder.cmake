# morvian_folder(PREFIX WINDOWS file... SERVICE_LINKS lib... WINDOW_LINKS lib...)
# A domain subfolder builds two libraries: PREFIX_services from every file of
# the folder that is not listed under WINDOWS (rules and their SQL; they link
# no widget, so a widget header there does not compile) and PREFIX_windows
# from the listed window files. A new window file is listed; any other new
# file is a service.
function(morvian_folder prefix)
  cmake_parse_arguments(F "" "" "WINDOWS;SERVICE_LINKS;WINDOW_LINKS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(services)
  foreach(f ${all})
    get_filename_component(n ${f} NAME)
    if(NOT n IN_LIST F_WINDOWS)
      list(APPEND services ${f})
    endif()
  endforeach()
  add_library(${prefix}_services STATIC ${services})
  target_include_directories(${prefix}_services PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${prefix}_services PUBLIC ${F_SERVICE_LINKS})
  if(F_WINDOWS)
    set(windows ${F_WINDOWS})
    list(TRANSFORM windows PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    add_library(${prefix}_windows STATIC ${windows})
    target_link_libraries(${prefix}_windows PUBLIC ${prefix}_services ${F_WINDOW_LINKS})
  endif()
endfunction()
