#include "async_main.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "dedicated_threads.hpp"
#include "export_mode.hpp"
#include "remove_old_log.hpp"
#include "tlvn_base/log_targets.hpp"
#include "tlvn_base/utf8.hpp"
#include "tlvn_link/commands/command_rules.hpp"
#include "tlvn_link/config/configuration.hpp"
#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/ws/client_map.hpp"
#include "tlvn_link/ws/server.hpp"
#include "user_paths.hpp"

namespace tlvn_link::startup {

boost::asio::awaitable<void> async_main(int argc, char** argv, ProgramParts parts) {
    const std::optional<std::string> user_profile = read_user_profile();
    if (!user_profile)
        fatal::fail("Unable to read user profile, cannot create required config or log file, cannot continue");
    UserPaths paths = user_paths(*user_profile);

    remove_old_log(paths.log_path);
    if (auto result = logging::set_up(tlvn_base::utf8_path(paths.log_path), parts.log_rolls); !result)
        fatal::fail(result.error());

    const std::optional<std::vector<std::string>> arguments = command_line(argc, argv);
    if (!arguments) fatal::fail("a command-line argument is not valid Unicode");
    enable_export_mode(export_mode(*arguments));

    const json::Result<config::Configuration> configuration = config::load_config(paths.config_path);
    if (!configuration) fatal::fail(config::failure_text(configuration.error()));
    const std::uint16_t sim_port = configuration->sim_port;

    const std::shared_ptr<ws::ClientMap> client_map = ws::ClientMap::create();

    fatal::install_panic_hook();

    // The threads run before the server is bound, so no client can connect
    // before them.
    start_dedicated_threads(std::move(paths.config_path), configuration->key_bindings, client_map,
                            parts.before_command_is_done);

    TLVN_INFO(tlvn_base::log_targets::tlvn_link, "Starting server version: '{}', at: 127.0.0.1:{}", version_text,
              sim_port);
    co_await ws::serve(sim_port, client_map, commands::command_rules(parts.connection_rules()));
    fatal::end_process(0);
}

}  // namespace tlvn_link::startup
