# run_in_fresh_folder(FOLDER): runs PROGRAM with ARGS (separated by "|"; %WORK% stands for
# FOLDER, emptied first) and leaves its arguments, exit status, stdout and stderr in
# `args`, `rc`, `out` and `err`.
function(run_in_fresh_folder folder)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  string(REPLACE "%WORK%" "${folder}" run_args "${ARGS}")
  string(REPLACE "|" ";" run_args "${run_args}")
  execute_process(COMMAND ${PROGRAM} ${run_args} RESULT_VARIABLE run_rc OUTPUT_VARIABLE run_out
                  ERROR_VARIABLE run_err)
  set(args "${run_args}" PARENT_SCOPE)
  set(rc "${run_rc}" PARENT_SCOPE)
  set(out "${run_out}" PARENT_SCOPE)
  set(err "${run_err}" PARENT_SCOPE)
endfunction()
