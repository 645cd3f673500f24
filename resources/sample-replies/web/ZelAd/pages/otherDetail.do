<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>身份详情</title>
<style>
  body { margin: 0; font-family: sans-serif; background: #eeeeef; color: #333; }
  header { background: #53ab3a; color: #fff; padding: 18px 16px; text-align: center; }
  header img { width: 64px; height: 64px; }
  header h1 { margin: 8px 0 0; font-size: 22px; }
  section { background: #fff; margin: 10px; padding: 12px; border-radius: 6px; font-size: 15px; line-height: 1.6; }
  section h2 { margin: 0 0 8px; font-size: 16px; }
  .note { font-size: 13px; color: #888; }
</style>
</head>
<body>
<header><img id="icon" src="/getImage?filekey=medal_1.png" alt="身份徽章"><h1 id="name">飞行达人</h1></header>
<section><h2>如何获得</h2><p id="how">一年内乘坐航班满20次，并在云翼行记中确认行程。</p></section>
<section><h2>身份说明</h2><p>获得的身份会显示在你的社区主页和发帖旁，其他旅客点开头像即可看到。</p>
<p class="note">身份每年按行程重新核算一次。</p></section>
<script>
  // One page for every identity; the card's address names it by roleId.
  var roles = {
    '7001': ['飞行达人', 'medal_1.png', '一年内乘坐航班满20次，并在云翼行记中确认行程。'],
    '7002': ['点评达人', 'medal_2.png', '发表航班或机场点评满30条，且获得100次“有用”。'],
    '7003': ['机场摄影师', 'medal_3.png', '在社区分享机场或机窗照片满50张。'],
    '7004': ['早班机常客', 'medal_1.png', '一年内乘坐8点前起飞的航班满10次。'],
    '7005': ['红眼航班勇士', 'medal_1.png', '一年内乘坐夜间23点后起飞的航班满5次。'],
    '7006': ['环球旅行家', 'medal_3.png', '累计到达10个以上国家或地区的机场。'],
    '7007': ['社区新人', 'medal_3.png', '在旅客社区发表第一条帖子。']
  };
  var m = /[?&]roleId=(\d+)/.exec(location.search);
  var r = m && roles[m[1]];
  if (r) {
    document.getElementById('name').textContent = r[0];
    document.title = r[0];
    document.getElementById('icon').src = '/getImage?filekey=' + r[1];
    document.getElementById('how').textContent = r[2];
  }
</script>
</body>
</html>
