# The save cipher's secrets and the backend app secrets of the build: read from GLIMMER_SECRETS_FILE and
# written into the app folder as "secrets/save.json" and "secrets/vossel.json", the files the game reads.
# The default is the committed development file, which holds the "dev" entries only; a build whose
# gameConfig names the "stage" or "prod" environment must be given its own file. Also a script
# (cmake -DGAME_CONFIG=... -DOUTPUT=... [-DGLIMMER_SECRETS_FILE=...] -P Secrets.cmake), as its test runs it.
set(GLIMMER_DEVELOPMENT_SECRETS ${CMAKE_CURRENT_LIST_DIR}/../data/secrets/development.json)
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(GLIMMER_SECRETS_FILE "" CACHE FILEPATH
      "JSON file with the save secrets (\"save\") and the backend app secrets (\"vossel\") of the build")
endif()

function(glimmer_write_secrets game_config output_folder)
  file(READ ${game_config} config_text)
  string(JSON environment ERROR_VARIABLE no_environment GET "${config_text}" environment)
  if(no_environment)
    set(environment "dev")
  endif()
  # The game takes the "prod" or "stage" entry for exactly those environments and "dev" for any other.
  if(environment STREQUAL "prod" OR environment STREQUAL "stage")
    set(entry ${environment})
  else()
    set(entry "dev")
  endif()

  set(secrets_file "${GLIMMER_SECRETS_FILE}")
  if("${secrets_file}" STREQUAL "")
    if(NOT entry STREQUAL "dev")
      message(FATAL_ERROR "The game configuration names the \"${environment}\" environment: give the build its "
                          "secrets with -DGLIMMER_SECRETS_FILE=<file> (see README.md, \"Secrets\")")
    endif()
    set(secrets_file ${GLIMMER_DEVELOPMENT_SECRETS})
  endif()
  if(NOT EXISTS ${secrets_file})
    message(FATAL_ERROR "GLIMMER_SECRETS_FILE: ${secrets_file} does not exist")
  endif()
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${secrets_file} ${game_config})
  endif()

  file(READ ${secrets_file} secrets_text)
  string(JSON save ERROR_VARIABLE save_error GET "${secrets_text}" save)
  string(JSON credentials ERROR_VARIABLE credentials_error GET "${secrets_text}" vossel ${entry})
  if(save_error OR credentials_error)
    message(FATAL_ERROR "${secrets_file} needs a \"save\" object and a \"vossel\" object with a \"${entry}\" entry")
  endif()
  string(JSON vossel SET "{}" ${entry} "${credentials}")
  file(MAKE_DIRECTORY ${output_folder})
  foreach(name save vossel)
    # Rewritten only when changed, so that a reconfigure does not touch what depends on them.
    set(staged ${CMAKE_CURRENT_BINARY_DIR}/secrets-staged/${name}.json)
    file(WRITE ${staged} "${${name}}\n")
    file(COPY_FILE ${staged} ${output_folder}/${name}.json ONLY_IF_DIFFERENT)
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  glimmer_write_secrets(${GAME_CONFIG} ${OUTPUT})
endif()
